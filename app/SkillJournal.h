#pragma once

#include "game/skills/SkillDamage.h"
#include "platform/core/Event.h"

#include <map>
#include <set>
#include <string>

namespace Platform {
class SceneHost;
}

// The skills' lines of the event file. Every hit goes through the skills' damage relay;
// a skill's hits are gathered for one second of game time from its first, then written
// as one line, so an aura or a beam that hits every frame writes at most one line a
// second, and a volley of projectiles one line for the volley. A kill is its own line.
class SkillJournal {
public:
    // Game seconds a skill's hits are gathered into one line.
    static constexpr double LineSeconds = 1.0;

    explicit SkillJournal(Platform::SceneHost& host);
    // Writes what is still gathered, so the file's totals match the run's.
    ~SkillJournal();
    SkillJournal(const SkillJournal&) = delete;
    SkillJournal& operator=(const SkillJournal&) = delete;

    // Writes every gathered line now (a level about to go away).
    void Flush();

private:
    struct Gathered {
        std::string hero;
        std::string part;
        int level = 0;
        double since = 0;
        int hits = 0;
        double damage = 0;
        std::set<std::string> targets;
    };

    void OnHit(const Game::SkillDamage::Hit& hit);
    void FlushDue();
    static void WriteLine(const Gathered& gathered);

    Platform::SceneHost& _host;
    int _hook = 0;
    Platform::EventToken _hitToken;
    // Keyed by hero and part: one skill each, and the key outlives a reloaded level.
    std::map<std::string, Gathered> _gathered;
};
