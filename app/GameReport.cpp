/*
 * Gathers a run's figures from three sources at once: the journal's lines as they are raised, a
 * pair of phase hooks around each frame, and a log sink. The handlers only add to members. Finish
 * takes the last readings from the live level and detaches from all three; Fill then turns the
 * members into JSON without touching the host. Finish has to come first, because it sets the end
 * time that a run without a death is measured by.
 */
#include "GameReport.h"

#include "JournalLine.h"
#include "game/enemies/EnemiesController.h"
#include "game/enemies/Enemy.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerExperiences.h"
#include "platform/app/Program.h"
#include "platform/core/Log.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>
#include <sys/resource.h>

GameReport::GameReport(Platform::SceneHost& host, std::string steering, std::string contentHash)
    : _host(&host), _steering(std::move(steering)), _contentHash(std::move(contentHash)) {
    _lineToken = JournalLine::OnWritten().Subscribe(
        [this](const std::string& type, const nlohmann::json& fields) { OnLine(type, fields); });
    // The input phase opens a frame and the audio phase closes it; both hooks come after
    // the engine's own, so a frame's time is the whole simulation step.
    _beginHook = host.AddPhaseHook(Platform::FramePhase::Input, [this] { FrameBegan(); });
    _endHook = host.AddPhaseHook(Platform::FramePhase::Audio, [this] { FrameEnded(); });
    _logSink = Platform::Log::AddSink([this](Platform::LogLevel level, std::string_view text) {
        if (level == Platform::LogLevel::Information) {
            return;
        }
        // Whatever is neither information nor an error is filed as a warning.
        std::string name = level == Platform::LogLevel::Error ? "error" : "warning";
        for (Message& message : _messages) {
            if (message.level == name && message.text == text) {
                ++message.count;
                return;
            }
        }
        // Repeats of a kept text have already returned above, so only texts not kept get here.
        // With 200 kept, a new text adds one to the dropped count each time it is logged.
        if (_messages.size() >= MaxMessages) {
            ++_droppedMessages;
            return;
        }
        _messages.push_back({name, std::string(text), 1});
    });
}

GameReport::~GameReport() {
    Detach();
}

// Every callback holds this object's address, so all must be gone before it dies. The null host
// marks that as done, which lets the destructor follow Finish without removing anything twice.
void GameReport::Detach() {
    if (_host == nullptr) {
        return;
    }
    JournalLine::OnWritten().Unsubscribe(_lineToken);
    _host->RemovePhaseHook(_beginHook);
    _host->RemovePhaseHook(_endHook);
    Platform::Log::RemoveSink(_logSink);
    _host = nullptr;
}

// Finds the figures for a hero and part, or starts them at zero on first mention. The map's
// references stay valid as it grows.
GameReport::SkillFigures& GameReport::Skill(const nlohmann::json& fields) {
    std::string hero = fields.value("hero", "");
    std::string part = fields.value("part", "");
    SkillFigures& skill = _skills[hero + "/" + part];
    skill.hero = hero;
    skill.part = part;
    return skill;
}

// Adds one journal line to the figures. Types not named here are passed over, and a field the line
// lacks counts as zero or empty.
void GameReport::OnLine(const std::string& type, const nlohmann::json& fields) {
    double now = Platform::Time::TimeSinceStart();
    if (type == "levelState") {
        // Only the first entry into Gameplay starts the clock; coming back to that state later
        // does not restart it.
        if (_playStart < 0 && fields.value("state", "") == "Gameplay") {
            _playStart = now;
        }
    } else if (type == "heroDeath") {
        // The first death fixes the time survived; later ones only raise the count.
        if (++_deaths == 1) {
            _deathTime = now;
        }
    } else if (type == "levelUp") {
        _level = std::max(_level, fields.value("level", 0));
    } else if (type == "pickupCollected") {
        if (fields.value("kind", "") == "heart") {
            ++_heals;
            _healed += fields.value("amount", 0.0);
        } else {
            _experience += fields.value("amount", 0.0);
        }
    } else if (type == "enemyHitHero") {
        _damageTaken += fields.value("damageTaken", 0.0);
    } else if (type == "enemyDied") {
        ++_enemiesDied;
    } else if (type == "upgradeChosen") {
        SkillFigures& skill = Skill(fields);
        // Choices and attacks both carry a level, and the highest seen is kept whatever their
        // order.
        skill.level = std::max(skill.level, fields.value("level", 0));
        ++skill.picks;
        _upgrades.push_back(
            {{"time", now}, {"hero", skill.hero}, {"part", skill.part}, {"level", fields.value("level", 0)}});
    } else if (type == "skillAttack") {
        SkillFigures& skill = Skill(fields);
        skill.damage += fields.value("damage", 0.0);
        skill.hits += fields.value("hits", 0);
        skill.level = std::max(skill.level, fields.value("level", 0));
    } else if (type == "enemyKilled") {
        // Credits the kill to a skill, while enemyDied above counts deaths without one; the report
        // gives both numbers.
        ++Skill(fields).kills;
    }
}

void GameReport::FrameBegan() {
    _frameStart = std::chrono::steady_clock::now();
}

void GameReport::FrameEnded() {
    auto spent = std::chrono::steady_clock::now() - _frameStart;
    // Real time spent, not game time. One value is kept for every frame, so the list grows with
    // the run's length.
    _frameMs.push_back(std::chrono::duration<float, std::milli>(spent).count());
    int alive = EnemiesAlive();
    _peakAlive = std::max(_peakAlive, alive);
    _aliveSum += alive;
    ++_aliveSamples;
    double now = Platform::Time::TimeSinceStart();
    // The first frame makes a point, since the next time starts at zero. Later points count from
    // the last one taken, not from a fixed grid: after one at 5.02 s the next comes at 10.02 s or
    // later.
    if (now >= _nextTimeline) {
        _timeline.push_back({{"time", now}, {"level", _level}, {"enemiesAlive", alive}});
        _nextTimeline = now + TimelineSeconds;
    }
}

int GameReport::EnemiesAlive() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    Game::EnemiesController* waves = level != nullptr ? level->EnemiesController() : nullptr;
    // Frames without a level or pool count as zero enemies and still enter the mean.
    if (waves == nullptr || waves->Pool() == nullptr) {
        return 0;
    }
    return static_cast<int>(waves->Pool()->GetActiveElements().size());
}

void GameReport::Finish() {
    if (_host == nullptr) {
        return;
    }
    _endTime = Platform::Time::TimeSinceStart();
    Game::LevelManager* level = Game::LevelManager::Instance();
    Game::Player* hero = level != nullptr ? level->Player() : nullptr;
    if (hero != nullptr && hero->Experiences() != nullptr) {
        // The live hero's level joins those heard from levelUp lines, and the higher stands.
        _level = std::max(_level, static_cast<int>(hero->Experiences()->Level()));
    }
    // The host goes before the report is written; nothing may reach for it after.
    Detach();
}

nlohmann::json GameReport::FrameTimes() const {
    std::vector<float> sorted = _frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&sorted](double q) {
        if (sorted.empty()) {
            return 0.0;
        }
        // The nearest rank: the smallest time that at least q of the frames do not exceed.
        size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        // With 10 frames, p50 gives rank 5 and so index 4, while p95 gives 9.5, rounded up to rank
        // 10 and index 9. The clamp keeps the index inside the list.
        return static_cast<double>(sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1]);
    };
    return {{"p50", at(0.50)}, {"p95", at(0.95)}, {"p99", at(0.99)}, {"max", at(1.0)}};
}

void GameReport::Fill(nlohmann::json& report) const {
    double start = std::max(_playStart, 0.0);
    double end = _deathTime >= 0 ? _deathTime : _endTime;
    report["contentVersion"] = {{"program", Platform::Program::Version}, {"contentHash", _contentHash}};
    report["steering"] = _steering;
    // Play from 3 s to a first death at 45 s gives 42. Without a death the end time closes the
    // span, and a run that never reached Gameplay gives 0.
    report["survived"] = _playStart >= 0 ? end - start : 0.0;
    report["died"] = _deathTime >= 0;
    report["deaths"] = _deaths;
    report["level"] = _level;
    report["experience"] = _experience;
    int kills = 0;
    nlohmann::json skills = nlohmann::json::array();
    for (const auto& [key, skill] : _skills) {
        kills += skill.kills;
        skills.push_back({{"hero", skill.hero},
                          {"part", skill.part},
                          {"level", skill.level},
                          {"picks", skill.picks},
                          {"damage", skill.damage},
                          {"hits", skill.hits},
                          {"kills", skill.kills}});
    }
    report["kills"] = {{"total", kills}, {"enemiesDied", _enemiesDied}};
    report["skills"] = skills;
    report["damageTaken"] = _damageTaken;
    report["heals"] = {{"count", _heals}, {"health", _healed}};
    report["upgrades"] = _upgrades;
    report["enemiesAlive"] = {
        {"peak", _peakAlive},
        {"mean", _aliveSamples > 0 ? _aliveSum / static_cast<double>(_aliveSamples) : 0.0}};
    report["timeline"] = _timeline;
    report["frameMs"] = FrameTimes();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the factor to bytes.
    report["peakResidentBytes"] = static_cast<long long>(usage.ru_maxrss) * 1024;
    nlohmann::json messages = nlohmann::json::array();
    for (const Message& message : _messages) {
        messages.push_back({{"level", message.level}, {"text", message.text}, {"count", message.count}});
    }
    report["messages"] = messages;
    report["messagesNotKept"] = _droppedMessages;
}
