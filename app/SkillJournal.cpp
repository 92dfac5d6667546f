/*
 * Sums skill hits into timed lines of the event file. The constructor subscribes to the damage
 * relay and hooks the end of the frame; hits are added to a map entry for their hero and part, and
 * the hook writes and erases the entries whose time is up. A kill is written at once, so its line
 * comes before the line that sums the hit behind it.
 */
#include "SkillJournal.h"

#include "JournalLine.h"
#include "game/enemies/Enemy.h"
#include "game/skills/SkillBase.h"
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

SkillJournal::SkillJournal(Platform::SceneHost& host) : _host(host) {
    _hitToken =
        Game::SkillDamage::OnHit().Subscribe([this](const Game::SkillDamage::Hit& hit) { OnHit(hit); });
    _hook = host.AddPhaseHook(Platform::FramePhase::EndOfFrame, [this] { FlushDue(); });
}

// Both callbacks capture this object, so they are detached before it goes away; the flush then
// writes entries whose second is not over yet.
SkillJournal::~SkillJournal() {
    Game::SkillDamage::OnHit().Unsubscribe(_hitToken);
    _host.RemovePhaseHook(_hook);
    Flush();
}

void SkillJournal::OnHit(const Game::SkillDamage::Hit& hit) {
    if (hit.skill == nullptr || hit.enemy == nullptr) {
        return;
    }
    const Game::SkillInfo& info = hit.skill->Info();
    std::string hero(Game::HeroName(info.Name()));
    std::string part(Game::PartOfBodyName(info.PartOfBody()));
    std::string enemy = hit.enemy->GetSceneObject()->Name();
    // An existing entry keeps its start time, so later hits do not extend the window: with a first
    // hit at 10.0, hits at 10.4 and 10.9 join it, and the first end of frame at 11.0 or later
    // writes the line.
    auto [it, opened] = _gathered.try_emplace(hero + "/" + part);
    Gathered& gathered = it->second;
    if (opened) {
        gathered.hero = hero;
        gathered.part = part;
        gathered.since = Platform::Time::TimeSinceStart();
    }
    gathered.level = hit.skill->Level();
    ++gathered.hits;
    gathered.damage += hit.dealt;
    gathered.targets.insert(enemy);
    if (hit.killed) {
        JournalLine::Write("enemyKilled", {{"enemy", enemy}, {"hero", hero}, {"part", part}});
    }
}

void SkillJournal::FlushDue() {
    double now = Platform::Time::TimeSinceStart();
    for (auto it = _gathered.begin(); it != _gathered.end();) {
        if (now - it->second.since >= LineSeconds) {
            WriteLine(it->second);
            // Erasing returns the next entry, so the loop steps forward itself only when it keeps
            // one.
            it = _gathered.erase(it);
        } else {
            ++it;
        }
    }
}

void SkillJournal::Flush() {
    for (const auto& [key, gathered] : _gathered) {
        WriteLine(gathered);
    }
    _gathered.clear();
}

void SkillJournal::WriteLine(const Gathered& gathered) {
    JournalLine::Write("skillAttack", {{"hero", gathered.hero},
                                       {"part", gathered.part},
                                       {"level", gathered.level},
                                       {"hits", gathered.hits},
                                       {"targets", gathered.targets.size()},
                                       {"damage", gathered.damage}});
}
