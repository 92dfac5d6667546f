/*
 * Plays the game from a hook that runs once a frame, reporting stick and keys to Input rather than
 * moving the hero itself. Step reads the level's state and either taps a key, to leave a page or
 * take an offer, or hands the hero to Steer. Between steps two event handlers collect the panel's
 * offers and the hero's losses, which PickUpgrade weighs. Losses, damage ownership and fighting
 * range are cleared in the Start state.
 */
#include "Autopilot.h"

#include "AutopilotSenses.h"
#include "AutopilotSteering.h"
#include "JournalLine.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerHealth.h"
#include "game/skills/SkillBase.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/UIManager.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

using Platform::Input;

namespace {
constexpr std::array<Platform::Key, 5> ChoiceKeys{Platform::Key::Alpha1, Platform::Key::Alpha2,
                                                  Platform::Key::Alpha3, Platform::Key::Alpha4,
                                                  Platform::Key::Alpha5};
// How quickly the seen speed follows the hero's latest steps.
constexpr float SpeedSmoothing = 0.1f;
} // namespace

Autopilot::Autopilot(Platform::SceneHost& host, bool randomSteering, uint64_t seed)
    : _host(host), _randomSteering(randomSteering), _random(seed ^ 0x5eed5eedULL) {
    // Input phase, after the input system's own step: the stick is read in Update, and
    // keys pressed now arrive with the next frame, as a device's would.
    _hook = host.AddPhaseHook(Platform::FramePhase::Input, [this] { Step(); });
    _panelToken = Game::PageGameplay::OnUpgradePanelOpened().Subscribe(
        [this](const std::vector<Game::SkillBase*>& offered) { OnPanelOpened(offered); });
    _lineToken = JournalLine::OnWritten().Subscribe(
        [this](const std::string& type, const nlohmann::json& fields) { OnLine(type, fields); });
    Input::ReportGamepadConnected(true);
}

// The hook and both subscriptions capture this, so they must go before the object does. Input's
// state is not owned here, so the stick is centred and held keys go up.
Autopilot::~Autopilot() {
    _host.RemovePhaseHook(_hook);
    Game::PageGameplay::OnUpgradePanelOpened().Unsubscribe(_panelToken);
    JournalLine::OnWritten().Unsubscribe(_lineToken);
    Input::ReportLeftStick({0, 0});
    for (Platform::Key key : _held) {
        Input::ReportKey(key, false);
    }
}

void Autopilot::Tap(Platform::Key key) {
    Input::ReportKey(key, true);
    _held.push_back(key);
}

void Autopilot::OnPanelOpened(const std::vector<Game::SkillBase*>& offered) {
    // What the panel shows: each offer's kind and its next level's effect.
    _offers.clear();
    for (const Game::SkillBase* skill : offered) {
        // A null skill still takes a slot, so an index into _offers matches the order offered and
        // the key tapped for it.
        _offers.push_back(skill != nullptr ? UpgradeRule::Describe(*skill) : UpgradeRule::Offer{});
    }
}

void Autopilot::OnLine(const std::string& type, const nlohmann::json& fields) {
    // What the health bar shows: how much the hero lost and when.
    if (type != "enemyHitHero") {
        return;
    }
    double now = Platform::Time::TimeSinceStart();
    _losses.emplace_back(now, fields.value("damageTaken", 0.0f));
    // Losses are appended in time order, so trimming can stop at the first one inside the window.
    while (!_losses.empty() && _losses.front().first < now - UpgradeRule::WindowSeconds) {
        _losses.pop_front();
    }
}

UpgradeRule::Recent Autopilot::LastMinutes() const {
    UpgradeRule::Recent recent;
    double since = Platform::Time::TimeSinceStart() - UpgradeRule::WindowSeconds;
    float lost = 0;
    for (const auto& [time, amount] : _losses) {
        // Old entries are trimmed only when a new loss arrives, so they are filtered again here.
        // With a maximum health of 100, losses of 10 and 15 inside the window give 0.25.
        if (time >= since) {
            lost += amount;
        }
    }
    recent.healthLostShare = _maxHealth > 0 ? lost / _maxHealth : 0;
    return recent;
}

void Autopilot::PickUpgrade() {
    size_t index = UpgradeRule::Choose(_offers, _ownsDamage, LastMinutes());
    if (index < _offers.size() && _offers[index].dealsDamage) {
        _ownsDamage = true;
        float reach = _offers[index].reach;
        // Keeps the smallest positive reach: picks reaching 6, 3 and 8 leave 6, 3 and 3.
        if (reach > 0 && (_fightingRange <= 0 || reach < _fightingRange)) {
            _fightingRange = reach;
        }
    }
    Tap(ChoiceKeys[std::min(index, ChoiceKeys.size() - 1)]);
}

glm::vec2 Autopilot::Wander() {
    _wanderLeft -= Platform::Time::DeltaTime();
    if (_wanderLeft <= 0) {
        std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
        std::uniform_real_distribution<float> hold(0.2f, WanderSeconds);
        float a = angle(_random);
        _direction = {std::cos(a), std::sin(a)};
        _wanderLeft = hold(_random);
    }
    return _direction;
}

void Autopilot::Steer(const Game::Player& hero) {
    glm::vec3 position = hero.GetTransform()->Position();
    glm::vec2 flat(position.x, position.z);
    float delta = Platform::Time::DeltaTime();
    // Speed needs an earlier position and a nonzero time step to divide by. Each step closes a
    // tenth of the gap: from 5, a seen 7 gives 5.2.
    if (_seenHero && delta > 0) {
        float seen = glm::length(flat - _lastHero) / delta;
        _heroSpeed += SpeedSmoothing * (seen - _heroSpeed);
    }
    _lastHero = flat;
    _seenHero = true;
    if (_randomSteering) {
        Input::ReportLeftStick(Wander());
        return;
    }
    WorldView view = AutopilotSenses::Look(hero, _sight);
    // Steering projects the hero along each way by this speed. At zero all ways would end at the
    // same point and share one danger score.
    view.heroSpeed = std::max(_heroSpeed, 1.0f);
    view.fightingRange = _fightingRange;
    // The counter starts at zero, so the first call looks at once and then each tenth one does. In
    // between, the remembered lists fill the new view.
    if (--_framesToStillThings <= 0) {
        _obstacles = AutopilotSenses::Obstacles(hero);
        AutopilotSenses::LookForPickups(hero, view);
        _experience = view.experience;
        _hearts = view.hearts;
        _framesToStillThings = StillThingsEveryFrames;
    }
    view.experience = _experience;
    view.hearts = _hearts;
    _direction = AutopilotSteering::Choose(view, _obstacles, _direction);
    Input::ReportLeftStick(_direction);
}

void Autopilot::Step() {
    // Runs before any return, so a key tapped last frame goes up even when the level is gone.
    for (Platform::Key key : _held) {
        Input::ReportKey(key, false);
    }
    _held.clear();
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (level == nullptr) {
        return;
    }
    int state = static_cast<int>(level->CurrentLevelState());
    // Zero on a state's first frame, so presses fall 20, 40 and 60 frames later and one that had
    // no effect is repeated.
    _framesInState = state == _lastState ? _framesInState + 1 : 0;
    _lastState = state;
    bool pressNow = _framesInState > 0 && _framesInState % PressEveryFrames == 0;
    switch (level->CurrentLevelState()) {
    case Game::ELevelState::Start:
        // Keeps the jump from the last run's final place to the new start from being read as
        // speed.
        _seenHero = false;
        _losses.clear();
        _ownsDamage = false;
        _fightingRange = 0;
        if (pressNow) {
            Tap(Platform::Key::Return);
        }
        return;
    case Game::ELevelState::SelectionUpgrades: {
        Game::UIManager* ui = level->UI();
        Game::PageGameplay* page = ui != nullptr ? ui->Gameplay() : nullptr;
        if (pressNow && page != nullptr && page->IsPanelOpen()) {
            PickUpgrade();
        }
        return;
    }
    case Game::ELevelState::Win:
    case Game::ELevelState::Lose:
        // A negative value means no wait is running. The tap clears it, so a page that stays waits
        // out the whole RestartDelay again.
        if (_loseSince < 0) {
            _loseSince = Platform::Time::UnscaledTime();
        } else if (Platform::Time::UnscaledTime() - _loseSince >= RestartDelay && pressNow) {
            _loseSince = -1;
            Tap(Platform::Key::Return);
        }
        return;
    case Game::ELevelState::Gameplay:
        _loseSince = -1;
        break;
    }
    if (const Game::Player* hero = level->Player()) {
        if (const Game::PlayerHealth* health = hero->Health()) {
            _maxHealth = health->MaxHealth();
        }
        Steer(*hero);
    }
}
