#pragma once

#include "platform/core/Event.h"

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Platform {
class SceneHost;
}

// The game's part of the run report: how long the hero lived, its level and experience,
// what each skill did, the damage and heals it took, the upgrades in order, the enemies
// alive, the simulation's frame times, peak memory and every logged problem. It reads
// the journal's lines as they are written, so the report and the event file agree.
class GameReport {
public:
    // Game seconds between two points of the timeline (level and enemies over time).
    static constexpr double TimelineSeconds = 5.0;
    // Distinct logged texts kept; a run that logs more keeps counting them.
    static constexpr size_t MaxMessages = 200;

    GameReport(Platform::SceneHost& host, std::string steering, std::string contentHash);
    ~GameReport();
    GameReport(const GameReport&) = delete;
    GameReport& operator=(const GameReport&) = delete;

    // Reads what only the live level knows and lets go of the host; called while both
    // still exist.
    void Finish();
    void Fill(nlohmann::json& report) const;

private:
    struct SkillFigures {
        std::string hero;
        std::string part;
        int level = 0;
        int picks = 0;
        double damage = 0;
        int hits = 0;
        int kills = 0;
    };
    struct Message {
        std::string level;
        std::string text;
        int count = 0;
    };

    void Detach();
    void OnLine(const std::string& type, const nlohmann::json& fields);
    SkillFigures& Skill(const nlohmann::json& fields);
    void FrameBegan();
    void FrameEnded();
    static int EnemiesAlive();
    nlohmann::json FrameTimes() const;

    Platform::SceneHost* _host;
    std::string _steering;
    std::string _contentHash;
    int _beginHook = 0;
    int _endHook = 0;
    int _logSink = 0;
    Platform::EventToken _lineToken;
    std::chrono::steady_clock::time_point _frameStart;
    std::vector<float> _frameMs;

    double _playStart = -1;
    double _deathTime = -1;
    double _endTime = 0;
    int _deaths = 0;
    int _level = 0;
    double _experience = 0;
    int _enemiesDied = 0;
    double _damageTaken = 0;
    int _heals = 0;
    double _healed = 0;
    nlohmann::json _upgrades = nlohmann::json::array();
    std::map<std::string, SkillFigures> _skills;
    int _peakAlive = 0;
    double _aliveSum = 0;
    long _aliveSamples = 0;
    double _nextTimeline = 0;
    nlohmann::json _timeline = nlohmann::json::array();
    std::vector<Message> _messages;
    int _droppedMessages = 0;
};
