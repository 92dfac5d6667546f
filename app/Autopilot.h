#pragma once

#include "HordeSight.h"
#include "UpgradeRule.h"
#include "platform/core/Event.h"
#include "platform/input/Key.h"

#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace Platform {
class SceneHost;
}
namespace Game {
class Player;
class SkillBase;
} // namespace Game

// A bot that plays the level as a player would, through the same input a player gives:
// it holds a gamepad's left stick to steer and presses the keys the pages and the
// upgrade panel take (Enter to start and restart, 1 to 5 to pick). It looks at the arena
// around the hero (AutopilotSenses), steers with AutopilotSteering and picks upgrades by
// UpgradeRule; with random steering it wanders instead, the baseline it is measured by.
class Autopilot {
public:
    explicit Autopilot(Platform::SceneHost& host, bool randomSteering = false, uint64_t seed = 1);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Seconds (real time) the lose page stays before the bot restarts.
    static constexpr double RestartDelay = 2.0;
    // Frames a page is given to show before its key is pressed, and again if it stays.
    static constexpr int PressEveryFrames = 20;
    // Frames between two looks for scenery and pickups, which do not move.
    static constexpr int StillThingsEveryFrames = 10;
    // Seconds a random way is held before the baseline draws another, at most.
    static constexpr float WanderSeconds = 2.0f;

private:
    void Step();
    void Steer(const Game::Player& hero);
    glm::vec2 Wander();
    void PickUpgrade();
    // A key goes down now and up in the next frame, as a finger taps it.
    void Tap(Platform::Key key);
    void OnPanelOpened(const std::vector<Game::SkillBase*>& offered);
    void OnLine(const std::string& type, const nlohmann::json& fields);
    UpgradeRule::Recent LastMinutes() const;

    Platform::SceneHost& _host;
    bool _randomSteering;
    std::mt19937_64 _random; // its own, so the game's random draws stay the same
    int _hook = 0;
    Platform::EventToken _panelToken;
    Platform::EventToken _lineToken;

    std::vector<Platform::Key> _held;
    int _framesInState = 0;
    int _lastState = -1;
    double _loseSince = -1;
    glm::vec2 _direction{0, 1};
    glm::vec2 _lastHero{0};
    bool _seenHero = false;
    float _heroSpeed = 5;
    float _wanderLeft = 0;
    std::vector<bool> _obstacles;
    HordeSight _sight;
    std::vector<glm::vec2> _experience;
    std::vector<glm::vec2> _hearts;
    int _framesToStillThings = 0;
    std::vector<UpgradeRule::Offer> _offers;
    bool _ownsDamage = false;
    // The nearest reach among the damaging skills taken; 0 before the first.
    float _fightingRange = 0;
    // Health lost, with the game time it was lost at, over the rule's window.
    std::deque<std::pair<double, float>> _losses;
    float _maxHealth = 0;
};
