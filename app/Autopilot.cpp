#include "Autopilot.h"

#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/ui/PageGameplay.h"
#include "game/ui/UIManager.h"
#include "platform/core/SceneHost.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

#include <cmath>
#include <glm/geometric.hpp>

using Platform::Input;

Autopilot::Autopilot(Platform::SceneHost& host) : _host(host) {
    // Input phase, after the input system's own step: the hero reads the axes in Update.
    _hook = host.AddPhaseHook(Platform::FramePhase::Input, [this] { Step(); });
}

Autopilot::~Autopilot() {
    _host.RemovePhaseHook(_hook);
    Input::SetVirtualAxis("Horizontal", 0);
    Input::SetVirtualAxis("Vertical", 0);
}

void Autopilot::Choose(Game::LevelManager& level) {
    Game::UIManager* ui = level.UI();
    Game::PageGameplay* page = ui != nullptr ? ui->Gameplay() : nullptr;
    if (page == nullptr || !page->HasUpgradePanel()) {
        // With no upgrade panel in the scene the choice is simply closed.
        level.ResumeGameplay();
        return;
    }
    // The panel opens in the frame the choice begins; until then there is nothing to pick.
    // The offers come in random order already, so the first one is as good a rule as any.
    page->ChooseOffered(0, Game::EUpgradeSource::Autopilot);
}

void Autopilot::Step() {
    Game::LevelManager* level = Game::LevelManager::Instance();
    if (level == nullptr) {
        return;
    }
    switch (level->CurrentLevelState()) {
    case Game::ELevelState::Start:
        level->StartLevel();
        return;
    case Game::ELevelState::SelectionUpgrades:
        Choose(*level);
        return;
    case Game::ELevelState::Win:
    case Game::ELevelState::Lose:
        if (_loseSince < 0) {
            _loseSince = Platform::Time::UnscaledTime();
        } else if (Platform::Time::UnscaledTime() - _loseSince >= RestartDelay) {
            _loseSince = -1;
            level->Restart();
        }
        return;
    case Game::ELevelState::Gameplay:
        break;
    }
    Game::Player* player = level->Player();
    if (player == nullptr) {
        return;
    }
    glm::vec3 position = player->GetTransform()->Position();
    glm::vec2 flat(position.x, position.z);
    _weave += Platform::Time::DeltaTime();
    glm::vec2 direction(std::cos(_weave * 0.7f), std::sin(_weave * 0.7f));
    if (glm::length(flat) > RoamRadius) {
        direction = -glm::normalize(flat); // back towards the middle
    }
    Input::SetVirtualAxis("Horizontal", direction.x);
    Input::SetVirtualAxis("Vertical", direction.y);
}
