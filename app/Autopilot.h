#pragma once

namespace Platform {
class SceneHost;
}

namespace Game {
class LevelManager;
}

// A bot that plays the level the way a player would: it starts the level, takes
// the upgrade choice, steers the hero with the joystick's axes (away from the
// arena's edge, weaving around), and restarts a lost level after a pause. It only
// uses what a player can reach, so an autopilot run exercises the real game.
class Autopilot {
public:
    explicit Autopilot(Platform::SceneHost& host);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // How far from the centre the hero may roam before the bot turns it back.
    static constexpr float RoamRadius = 12.0f;
    // Seconds (real time) the lose page stays before the bot restarts.
    static constexpr double RestartDelay = 2.0;

private:
    void Step();
    // Picks an offer through the same path the choice keys take.
    void Choose(Game::LevelManager& level);

    Platform::SceneHost& _host;
    int _hook = 0;
    double _loseSince = -1;
    float _weave = 0;
};
