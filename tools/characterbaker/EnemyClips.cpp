/*
 * Writes the enemy's animations by hand as keyed bone rotations and hip positions, and lists them
 * with their asset paths. The punch and fall builders take a sign that mirrors one set of keys
 * into two variants. Looping clips end on the pose they start with, so that the repeat shows no
 * jump. The strike times and the hit events are written separately and have to be kept in step.
 */
#include "tools/characterbaker/HeroClips.h"

namespace CharacterBaker {

namespace {
// Standing height of the hips. Hip keys are absolute positions, so each one has to include it or
// name its own height; a bare offset would put the body at the ground.
constexpr float Hips = 0.66f;
using Keys = std::vector<std::pair<float, Vec3>>;

Clip Idle() {
    Clip c("Idle", 1.6f, true);
    c.Rotate("Spine", {{0, {14, 0, 0}}, {0.8f, {18, 0, 0}}, {1.6f, {14, 0, 0}}});
    // The head's pitch cancels the spine's, -14 against 14 and -18 against 18, so the gaze stays
    // level while the hunched back moves.
    c.Rotate("Head", {{0, {-14, -8, 0}}, {0.8f, {-18, 8, 0}}, {1.6f, {-14, -8, 0}}});
    c.Rotate("LeftUpperArm", {{0, {-8, 0, -10}}, {0.8f, {-4, 0, -14}}, {1.6f, {-8, 0, -10}}});
    c.Rotate("RightUpperArm", {{0, {-8, 0, 10}}, {0.8f, {-4, 0, 14}}, {1.6f, {-8, 0, 10}}});
    // One key holds the bone in a fixed pose for the whole clip.
    c.Rotate("LeftLowerArm", {{0, {-25, 0, 0}}});
    c.Rotate("RightLowerArm", {{0, {-25, 0, 0}}});
    c.Rotate("LeftUpperLeg", {{0, {-10, 0, -6}}});
    c.Rotate("RightUpperLeg", {{0, {-10, 0, 6}}});
    c.Rotate("LeftLowerLeg", {{0, {20, 0, 0}}});
    c.Rotate("RightLowerLeg", {{0, {20, 0, 0}}});
    c.Move("Hips", {{0, {0, Hips - 0.03f, 0}}, {0.8f, {0, Hips - 0.05f, 0}}, {1.6f, {0, Hips - 0.03f, 0}}});
    return c;
}

// A lumbering lope: leaning in, long arms swinging wide against the legs.
Clip Run() {
    // L is a full cycle of two steps, h one step: 0.3 s.
    const float L = 0.6f, h = L / 2;
    Clip c("Run", L, true);
    // The body bobs once per step, so twice per cycle: 0.61 high at 0, 0.3 and 0.6, and 0.70 at
    // 0.15 and 0.45.
    c.Move("Hips", {{0, {0, Hips - 0.05f, 0}},
                    {h / 2, {0, Hips + 0.04f, 0}},
                    {h, {0, Hips - 0.05f, 0}},
                    {h + h / 2, {0, Hips + 0.04f, 0}},
                    {L, {0, Hips - 0.05f, 0}}});
    c.Rotate("Spine", {{0, {28, -10, 0}}, {h, {28, 10, 0}}, {L, {28, -10, 0}}});
    c.Rotate("Head", {{0, {-26, 0, 0}}});
    // The legs are half a cycle apart: left at -40 while right is at 35, swapped at h.
    c.Rotate("LeftUpperLeg", {{0, {-40, 0, -4}}, {h, {35, 0, -4}}, {L, {-40, 0, -4}}});
    c.Rotate("RightUpperLeg", {{0, {35, 0, 4}}, {h, {-40, 0, 4}}, {L, {35, 0, 4}}});
    c.Rotate(
        "LeftLowerLeg",
        {{0, {15, 0, 0}}, {h / 2, {30, 0, 0}}, {h, {40, 0, 0}}, {h + h / 2, {80, 0, 0}}, {L, {15, 0, 0}}});
    // The left shin's keys shifted by h: 15, 30, 40, 80 there becomes 40, 80, 15, 30 here. Change
    // both together.
    c.Rotate(
        "RightLowerLeg",
        {{0, {40, 0, 0}}, {h / 2, {80, 0, 0}}, {h, {15, 0, 0}}, {h + h / 2, {30, 0, 0}}, {L, {40, 0, 0}}});
    // Each arm swings against the leg on its own side: left arm at 50 while the left leg is at
    // -40.
    c.Rotate("LeftUpperArm", {{0, {50, 0, -18}}, {h, {-55, 0, -18}}, {L, {50, 0, -18}}});
    c.Rotate("RightUpperArm", {{0, {-55, 0, 18}}, {h, {50, 0, 18}}, {L, {-55, 0, 18}}});
    c.Rotate("LeftLowerArm", {{0, {-40, 0, 0}}});
    c.Rotate("RightLowerArm", {{0, {-40, 0, 0}}});
    return c;
}

// One punch: wind up, lunge through the hit (the "Hit" event), recover. side -1 is a
// left jab, +1 a right hook.
Clip Punch(const std::string& name, int side) {
    const std::string arm = side < 0 ? "Left" : "Right";
    const std::string other = side < 0 ? "Right" : "Left";
    Clip c(name, 0.8f, false);
    // The body draws back to z = -0.08, then is thrown forward to 0.22 at the moment of the hit.
    c.Move("Hips", {{0, {0, Hips, 0}},
                    {0.2f, {0, Hips - 0.02f, -0.08f}},
                    {0.35f, {0, Hips - 0.06f, 0.22f}},
                    {0.55f, {0, Hips - 0.05f, 0.18f}},
                    {0.8f, {0, Hips, 0}}});
    // For side +1 the torso turns from 30 at the wind-up to -35 at the hit; for side -1 from -30
    // to 35.
    c.Rotate("Spine", {{0, {10, 0, 0}},
                       {0.2f, {0, side * 30.0f, 0}},
                       {0.35f, {30, side * -35.0f, 0}},
                       {0.55f, {28, side * -30.0f, 0}},
                       {0.8f, {10, 0, 0}}});
    c.Rotate(arm + "UpperArm", {{0, {0, 0, side * 10.0f}},
                                {0.2f, {40, 0, side * 30.0f}},
                                {0.35f, {-95, 0, side * 5.0f}},
                                {0.55f, {-90, 0, side * 5.0f}},
                                {0.8f, {0, 0, side * 10.0f}}});
    // The elbow is folded at -110 in the wind-up and nearly straight at -5 when the blow lands.
    c.Rotate(arm + "LowerArm", {{0, {-30, 0, 0}},
                                {0.2f, {-110, 0, 0}},
                                {0.35f, {-5, 0, 0}},
                                {0.55f, {-10, 0, 0}},
                                {0.8f, {-30, 0, 0}}});
    // The idle arm is on the opposite side, hence the minus: with side +1 it is the left arm, held
    // at -10.
    c.Rotate(other + "UpperArm",
             {{0, {0, 0, -side * 10.0f}}, {0.35f, {30, 0, -side * 20.0f}}, {0.8f, {0, 0, -side * 10.0f}}});
    c.Rotate(other + "LowerArm", {{0, {-60, 0, 0}}});
    // The legs are not mirrored, so both punches step out with the left leg.
    c.Rotate("LeftUpperLeg", {{0, {-10, 0, 0}}, {0.35f, {-35, 0, 0}}, {0.8f, {-10, 0, 0}}});
    c.Rotate("RightUpperLeg", {{0, {-10, 0, 0}}, {0.35f, {25, 0, 0}}, {0.8f, {-10, 0, 0}}});
    c.Rotate("LeftLowerLeg", {{0, {20, 0, 0}}, {0.35f, {30, 0, 0}}, {0.8f, {20, 0, 0}}});
    // Must stay at 0.35, the time of the lunge keys above, or the hit will no longer fall on the
    // extended arm.
    c.Event(0.35f, "Hit");
    return c;
}

// Both fists raised overhead and brought down together.
Clip Smash() {
    // Serves as the third punch variant, hence the name. It is 0.1 s longer than the others and
    // lands 0.1 s later.
    Clip c("Punch2", 0.9f, false);
    // The hips rise to 0.71 with the fists and drop to 0.52 on the blow.
    c.Move("Hips", {{0, {0, Hips, 0}},
                    {0.3f, {0, Hips + 0.05f, -0.05f}},
                    {0.45f, {0, Hips - 0.14f, 0.2f}},
                    {0.65f, {0, Hips - 0.12f, 0.18f}},
                    {0.9f, {0, Hips, 0}}});
    c.Rotate(
        "Spine",
        {{0, {10, 0, 0}}, {0.3f, {-20, 0, 0}}, {0.45f, {45, 0, 0}}, {0.65f, {40, 0, 0}}, {0.9f, {10, 0, 0}}});
    // Both arms get the same pitch and mirrored sideways angles, so they move as a pair.
    for (int side : {-1, 1}) {
        std::string s = side < 0 ? "Left" : "Right";
        c.Rotate(s + "UpperArm", {{0, {0, 0, side * 10.0f}},
                                  {0.3f, {-175, 0, side * 15.0f}},
                                  {0.45f, {-70, 0, side * 5.0f}},
                                  {0.65f, {-60, 0, side * 5.0f}},
                                  {0.9f, {0, 0, side * 10.0f}}});
        c.Rotate(s + "LowerArm",
                 {{0, {-30, 0, 0}}, {0.3f, {-40, 0, 0}}, {0.45f, {0, 0, 0}}, {0.9f, {-30, 0, 0}}});
        c.Rotate(s + "UpperLeg", {{0, {-5, 0, 0}}, {0.45f, {-40, 0, side * 10.0f}}, {0.9f, {-5, 0, 0}}});
        c.Rotate(s + "LowerLeg", {{0, {10, 0, 0}}, {0.45f, {60, 0, 0}}, {0.9f, {10, 0, 0}}});
    }
    // Matches the 0.45 keys, where hips and spine reach their lowest point.
    c.Event(0.45f, "Hit");
    return c;
}

// Falls and stays down: pitch -1 backwards, +1 forwards; 0 crumples to the knees and
// tips over sideways.
Clip Die(const std::string& name, int pitch) {
    Clip c(name, 1.2f, false);
    // The crumple has its own keys and returns early. In the formulas below a pitch of 0 would
    // cancel the tilt and leave the body sinking upright.
    if (pitch == 0) {
        // Down to 0.34 at 0.4 s, kneeling, then 0.3 sideways and down to 0.18 as the roll below
        // reaches -88.
        c.Move("Hips", {{0, {0, Hips, 0}},
                        {0.4f, {0, 0.34f, 0.05f}},
                        {0.9f, {0.3f, 0.2f, 0.05f}},
                        {1.2f, {0.32f, 0.18f, 0.05f}}});
        c.Rotate("Hips", {{0, {0, 0, 0}}, {0.4f, {10, 0, 0}}, {0.9f, {10, 0, -85}}, {1.2f, {10, 0, -88}}});
        for (const char* s : {"Left", "Right"}) {
            // The legs fold by 0.4 s and get no later keys, so nothing straightens them while the
            // body tips over.
            c.Rotate(std::string(s) + "UpperLeg", {{0, {0, 0, 0}}, {0.4f, {-80, 0, 0}}});
            c.Rotate(std::string(s) + "LowerLeg", {{0, {0, 0, 0}}, {0.4f, {120, 0, 0}}});
        }
        c.Rotate("LeftUpperArm", {{0, {0, 0, 0}}, {0.9f, {-30, 0, -90}}});
        c.Rotate("RightUpperArm", {{0, {0, 0, 0}}, {0.9f, {-60, 0, 30}}});
        c.Rotate("Head", {{0, {0, 0, 0}}, {0.9f, {20, 0, 10}}});
        return c;
    }
    const float p = static_cast<float>(pitch);
    // A slight move the other way comes first, then the fall: for p = -1 z goes to 0.05 and then
    // to -0.5. Height runs 0.22, 0.26, 0.2 at the end, a small bounce on landing.
    c.Move("Hips", {{0, {0, Hips, 0}},
                    {0.25f, {0, Hips + 0.05f, -p * 0.05f}},
                    {0.8f, {0, 0.22f, p * 0.45f}},
                    {0.95f, {0, 0.26f, p * 0.5f}},
                    {1.2f, {0, 0.2f, p * 0.5f}}});
    // Shares the times of the hip positions, so the tilt eases from 85 to 80 during the bounce and
    // settles at 88.
    c.Rotate("Hips", {{0, {0, 0, 0}},
                      {0.25f, {-p * 15, 0, 0}},
                      {0.8f, {p * 85, 0, 0}},
                      {0.95f, {p * 80, 0, 0}},
                      {1.2f, {p * 88, 0, 0}}});
    c.Rotate("Spine", {{0, {0, 0, 0}}, {0.8f, {p * 8, 0, 0}}});
    c.Rotate("Head", {{0, {0, 0, 0}}, {0.25f, {-p * 30, 0, 0}}, {1.2f, {-p * 20, 15, 0}}});
    // The fixed -60 is not mirrored, so the arms differ by direction: forwards they go to -100 and
    // then -150, backwards to -20 and then 30.
    c.Rotate("LeftUpperArm",
             {{0, {0, 0, 0}}, {0.3f, {-p * 40 - 60, 0, -40}}, {1.2f, {-p * 90 - 60, 0, -50}}});
    c.Rotate("RightUpperArm", {{0, {0, 0, 0}}, {0.3f, {-p * 40 - 70, 0, 40}}, {1.2f, {-p * 90 - 50, 0, 60}}});
    c.Rotate("LeftUpperLeg", {{0, {0, 0, 0}}, {0.8f, {-p * 20, 0, -10}}});
    c.Rotate("RightUpperLeg", {{0, {0, 0, 0}}, {0.8f, {-p * 5, 0, 15}}});
    c.Rotate("LeftLowerLeg", {{0, {0, 0, 0}}, {0.8f, {30, 0, 0}}});
    return c;
}

// Cheering over the fallen hero; loops until the enemy goes back to its pool.
Clip Victory(int kind) {
    Clip c("Victory" + std::to_string(kind), 1.0f, true);
    if (kind == 0) {
        // Both arms up, pumping.
        c.Rotate("LeftUpperArm", {{0, {0, 0, -150}}, {0.5f, {0, 0, -170}}, {1.0f, {0, 0, -150}}});
        c.Rotate("RightUpperArm", {{0, {0, 0, 150}}, {0.5f, {0, 0, 170}}, {1.0f, {0, 0, 150}}});
        c.Rotate("LeftLowerArm", {{0, {0, 0, -20}}, {0.5f, {0, 0, 0}}, {1.0f, {0, 0, -20}}});
        c.Rotate("RightLowerArm", {{0, {0, 0, 20}}, {0.5f, {0, 0, 0}}, {1.0f, {0, 0, 20}}});
        c.Rotate("Head", {{0, {-25, 0, 0}}});
    } else if (kind == 1) {
        // Hopping on the spot.
        c.Move("Hips", {{0, {0, Hips - 0.06f, 0}},
                        {0.3f, {0, Hips + 0.3f, 0}},
                        {0.55f, {0, Hips - 0.06f, 0}},
                        {1.0f, {0, Hips - 0.06f, 0}}});
        for (int side : {-1, 1}) {
            std::string s = side < 0 ? "Left" : "Right";
            c.Rotate(s + "UpperArm", {{0, {-20, 0, side * 40.0f}},
                                      {0.3f, {-30, 0, side * 120.0f}},
                                      {0.55f, {-20, 0, side * 40.0f}},
                                      {1.0f, {-20, 0, side * 40.0f}}});
            // Thigh and shin bend on the ground and almost straighten at the peak, in time with
            // the hip keys above.
            c.Rotate(s + "UpperLeg",
                     {{0, {-30, 0, 0}}, {0.3f, {-5, 0, 0}}, {0.55f, {-30, 0, 0}}, {1.0f, {-30, 0, 0}}});
            c.Rotate(s + "LowerLeg",
                     {{0, {50, 0, 0}}, {0.3f, {10, 0, 0}}, {0.55f, {50, 0, 0}}, {1.0f, {50, 0, 0}}});
        }
    } else {
        // One fist thrust up again and again, the other on the hip.
        c.Rotate("RightUpperArm", {{0, {-120, 0, 20}},
                                   {0.25f, {-175, 0, 10}},
                                   {0.5f, {-120, 0, 20}},
                                   {0.75f, {-175, 0, 10}},
                                   {1.0f, {-120, 0, 20}}});
        c.Rotate("RightLowerArm", {{0, {-60, 0, 0}},
                                   {0.25f, {0, 0, 0}},
                                   {0.5f, {-60, 0, 0}},
                                   {0.75f, {0, 0, 0}},
                                   {1.0f, {-60, 0, 0}}});
        c.Rotate("LeftUpperArm", {{0, {10, 0, -45}}});
        c.Rotate("LeftLowerArm", {{0, {-100, 0, 0}}});
        c.Rotate("Spine", {{0, {-10, 0, 8}}, {0.5f, {-14, 0, 4}}, {1.0f, {-10, 0, 8}}});
    }
    return c;
}
} // namespace

// The paths have to match those the enemy's state machine builds, number included, since the
// number is what selects a variant. Punch0 is the right hook and Punch1 the left jab; Die0 falls
// backwards, Die1 forwards and Die2 crumples.
std::vector<std::pair<std::string, Clip>> EnemyClips::All() {
    std::vector<std::pair<std::string, Clip>> out{
        {"animations/enemy_idle.clip.json", Idle()},
        {"animations/enemy_run.clip.json", Run()},
        {"animations/enemy_punch0.clip.json", Punch("Punch0", 1)},
        {"animations/enemy_punch1.clip.json", Punch("Punch1", -1)},
        {"animations/enemy_punch2.clip.json", Smash()},
        {"animations/enemy_die0.clip.json", Die("Die0", -1)},
        {"animations/enemy_die1.clip.json", Die("Die1", 1)},
        {"animations/enemy_die2.clip.json", Die("Die2", 0)},
    };
    // Three victories, the same count as the punches and deaths; the enemy's state machine runs
    // one loop over all three kinds.
    for (int i = 0; i < 3; ++i) {
        out.emplace_back("animations/enemy_victory" + std::to_string(i) + ".clip.json", Victory(i));
    }
    return out;
}

} // namespace CharacterBaker
