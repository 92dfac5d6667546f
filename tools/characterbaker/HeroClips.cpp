/*
 * Literal keyframe tables describe the hero's five clips. Each builder creates a Clip of a given
 * length, adds position keys with Move and rotation keys in degrees with Rotate, bone by bone, and
 * returns it by value. HeroClips::All runs the builders and pairs each result with its asset path.
 * A track that moves ends at the clip's length on the value it started with, so a repeat shows no
 * jump; a joint that holds still gets a single key at 0.
 */
#include "tools/characterbaker/HeroClips.h"

#include <algorithm>
#include <cmath>

namespace CharacterBaker {

namespace {
// Hips height of the hero's bind pose: position keys are absolute local positions.
constexpr float Hips = 0.78f;

Clip Idle() {
    Clip c("Idle", 2.0f, true);
    // The hips sink from 0.78 to 0.765 at the middle of the clip and are back up at 2 s. Changing
    // the first key means changing the last one too.
    c.Move("Hips", {{0.0f, {0, Hips, 0}}, {1.0f, {0, Hips - 0.015f, 0}}, {2.0f, {0, Hips, 0}}});
    c.Rotate("Chest", {{0.0f, {0, 0, 0}}, {1.0f, {-4, 0, 0}}, {2.0f, {0, 0, 0}}});
    c.Rotate("Head", {{0.0f, {0, -4, 0}}, {1.0f, {3, 4, 0}}, {2.0f, {0, -4, 0}}});
    c.Rotate("LeftUpperArm", {{0.0f, {0, 0, -6}}, {1.0f, {0, 0, -10}}, {2.0f, {0, 0, -6}}});
    c.Rotate("RightUpperArm", {{0.0f, {0, 0, 6}}, {1.0f, {0, 0, 10}}, {2.0f, {0, 0, 6}}});
    c.Rotate("LeftLowerArm", {{0.0f, {-12, 0, 0}}});
    c.Rotate("RightLowerArm", {{0.0f, {-12, 0, 0}}});
    return c;
}

// A stride every 0.35 s: each thigh swings ±38°, the knee folds as the foot comes
// forward, and each arm swings against its own side's leg.
Clip Run() {
    // q is a quarter of the loop, 0.175 s. One loop holds two strides, one per leg.
    const float L = 0.7f, q = L / 4;
    Clip c("Run", L, true);
    // The body bobs once per stride, so twice per loop: down to 0.74 at 0, 0.35 and 0.7 s, when
    // the thighs are spread widest, and up to 0.82 at the quarter marks, when they pass each
    // other.
    c.Move("Hips", {{0, {0, Hips - 0.04f, 0}},
                    {q, {0, Hips + 0.04f, 0}},
                    {2 * q, {0, Hips - 0.04f, 0}},
                    {3 * q, {0, Hips + 0.04f, 0}},
                    {L, {0, Hips - 0.04f, 0}}});
    c.Rotate("Hips", {{0, {0, 8, 0}}, {2 * q, {0, -8, 0}}, {L, {0, 8, 0}}});
    // The spine yaws by the hips' angle with the sign turned (8 against -8), which keeps the chest
    // facing ahead while the pelvis twists.
    c.Rotate("Spine", {{0, {12, -8, 0}}, {2 * q, {12, 8, 0}}, {L, {12, -8, 0}}});
    c.Rotate("Head", {{0, {-8, 0, 0}}});
    auto leg = [&](const std::string& side, float phase) {
        // Shifts a key by the leg's phase and wraps it into the loop. For the right leg, phase
        // 0.35, the key at 2q lands on 0.7 and wraps to 0, and the one at 3q lands on 0.875 and
        // wraps to 0.175.
        auto at = [&](float t) { return std::fmod(t + phase, L); };
        std::vector<std::pair<float, Vec3>> thigh{
            {at(0), {-38, 0, 0}}, {at(q), {0, 0, 0}}, {at(2 * q), {38, 0, 0}}, {at(3 * q), {0, 0, 0}}};
        std::vector<std::pair<float, Vec3>> knee{
            {at(0), {15, 0, 0}}, {at(q), {10, 0, 0}}, {at(2 * q), {35, 0, 0}}, {at(3 * q), {80, 0, 0}}};
        std::vector<std::pair<float, Vec3>> arm{
            {at(0), {40, 0, 0}}, {at(q), {0, 0, 0}}, {at(2 * q), {-45, 0, 0}}, {at(3 * q), {0, 0, 0}}};
        // Close the loop: the value at the clip's end equals its start.
        for (auto* keys : {&thigh, &knee, &arm}) {
            // Wrapping leaves the right side's keys out of time order, so they are sorted first.
            // The front key then sits at 0, which holds only while the phase is a multiple of q,
            // and its value can be repeated at L.
            std::sort(keys->begin(), keys->end(), [](auto& a, auto& b) { return a.first < b.first; });
            keys->push_back({L, keys->front().second});
        }
        c.Rotate(side + "UpperLeg", thigh);
        c.Rotate(side + "LowerLeg", knee);
        // The sideways tilt is filled in after the loop is closed, so the repeated key at L gets
        // it as well.
        for (auto& k : arm) {
            k.second[2] = side == "Left" ? -8.0f : 8.0f;
        }
        c.Rotate(side + "UpperArm", arm);
        c.Rotate(side + "LowerArm", {{0, {-70, 0, 0}}});
    };
    leg("Left", 0);
    // Half a loop of offset puts the right thigh at +38 while the left one is at -38.
    leg("Right", L / 2);
    return c;
}

// Upright, legs dangling, arms out a little: the pose of the rise and the slow hover.
Clip Hover() {
    Clip c("Hover", 1.6f, true);
    c.Rotate("Spine", {{0, {4, 0, 0}}});
    c.Rotate("LeftUpperArm", {{0, {0, 0, -25}}, {0.8f, {0, 0, -32}}, {1.6f, {0, 0, -25}}});
    c.Rotate("RightUpperArm", {{0, {0, 0, 25}}, {0.8f, {0, 0, 32}}, {1.6f, {0, 0, 25}}});
    c.Rotate("LeftLowerArm", {{0, {-20, 0, 0}}});
    c.Rotate("RightLowerArm", {{0, {-20, 0, 0}}});
    // The legs drift by different amounts, the left from -10 to -4 and the right from 2 to -8, so
    // they don't swing as a pair.
    c.Rotate("LeftUpperLeg", {{0, {-10, 0, -4}}, {0.8f, {-4, 0, -4}}, {1.6f, {-10, 0, -4}}});
    c.Rotate("RightUpperLeg", {{0, {2, 0, 4}}, {0.8f, {-8, 0, 4}}, {1.6f, {2, 0, 4}}});
    c.Rotate("LeftLowerLeg", {{0, {30, 0, 0}}});
    c.Rotate("RightLowerLeg", {{0, {20, 0, 0}}});
    c.Rotate("LeftFoot", {{0, {30, 0, 0}}});
    c.Rotate("RightFoot", {{0, {30, 0, 0}}});
    return c;
}

// Flying forward: the body pitched toward the flight, one fist leading, legs trailing.
Clip Fly() {
    Clip c("Fly", 1.2f, true);
    c.Rotate("Hips", {{0, {60, 0, -3}}, {0.6f, {62, 0, 3}}, {1.2f, {60, 0, -3}}});
    // Pitches the head back by 45 against the 60 of the hips, so the face looks ahead and not at
    // the ground.
    c.Rotate("Head", {{0, {-45, 0, 0}}});
    c.Rotate("RightUpperArm", {{0, {-165, 0, 6}}});
    c.Rotate("RightLowerArm", {{0, {0, 0, 0}}});
    c.Rotate("LeftUpperArm", {{0, {25, 0, -12}}, {0.6f, {30, 0, -14}}, {1.2f, {25, 0, -12}}});
    c.Rotate("LeftLowerArm", {{0, {-15, 0, 0}}});
    c.Rotate("LeftUpperLeg", {{0, {6, 0, -3}}, {0.6f, {12, 0, -3}}, {1.2f, {6, 0, -3}}});
    c.Rotate("RightUpperLeg", {{0, {12, 0, 3}}, {0.6f, {6, 0, 3}}, {1.2f, {12, 0, 3}}});
    c.Rotate("LeftLowerLeg", {{0, {20, 0, 0}}});
    c.Rotate("RightLowerLeg", {{0, {10, 0, 0}}});
    c.Rotate("LeftFoot", {{0, {45, 0, 0}}});
    c.Rotate("RightFoot", {{0, {45, 0, 0}}});
    return c;
}

// Riding the board: side-on, knees bent, arms out for balance, swaying.
Clip Glide() {
    Clip c("Glide", 1.4f, true);
    c.Move("Hips", {{0, {0, Hips - 0.12f, 0}}, {0.7f, {0, Hips - 0.16f, 0}}, {1.4f, {0, Hips - 0.12f, 0}}});
    c.Rotate("Hips", {{0, {0, 30, -4}}, {0.7f, {0, 30, 4}}, {1.4f, {0, 30, -4}}});
    // The yaw of the spine and of the head, -15 each, together undo the 30 of the hips: the body
    // stands side-on while the face looks along the ride.
    c.Rotate("Spine", {{0, {10, -15, 0}}});
    c.Rotate("Head", {{0, {-8, -15, 0}}});
    c.Rotate("LeftUpperArm", {{0, {0, 0, -70}}, {0.7f, {-10, 0, -62}}, {1.4f, {0, 0, -70}}});
    c.Rotate("RightUpperArm", {{0, {0, 0, 70}}, {0.7f, {10, 0, 78}}, {1.4f, {0, 0, 70}}});
    c.Rotate("LeftLowerArm", {{0, {-20, 0, 0}}});
    c.Rotate("RightLowerArm", {{0, {-20, 0, 0}}});
    for (const char* side : {"Left", "Right"}) {
        std::string s = side;
        c.Rotate(s + "UpperLeg", {{0, {-35, 0, 0}}});
        c.Rotate(s + "LowerLeg", {{0, {60, 0, 0}}});
        c.Rotate(s + "Foot", {{0, {-25, 0, 0}}});
    }
    return c;
}
} // namespace

std::vector<std::pair<std::string, Clip>> HeroClips::All() {
    return {{"animations/hero_idle.clip.json", Idle()},
            {"animations/hero_run.clip.json", Run()},
            {"animations/hero_hover.clip.json", Hover()},
            {"animations/hero_fly.clip.json", Fly()},
            {"animations/hero_glide.clip.json", Glide()}};
}

} // namespace CharacterBaker
