/*
 * Maps the level's state to the page to hide and the page to show, and clones health bars on
 * request. Initialize opens the first pages and subscribes to the level; from then on each state
 * event drives one swap. The pages are fetched from their refs at the moment of use, so a missing
 * page costs only its own screen and the other half of the swap still happens.
 */
#include "game/ui/UIManager.h"

#include "game/level/ILevelRun.h"
#include "game/level/ILevelState.h"
#include "game/ui/PageGameplay.h"
#include "platform/reflect/Cloner.h"
#include "platform/reflect/Fields.h"

#include <string>
#include <utility>

namespace Game {

void UIManager::Reflect(Platform::Fields& f) {
    f("_startPage", _startPage);
    f("_gameplayPage", _gameplayPage);
    f("_losePage", _losePage);
    f("_playerPage", _playerPage);
    f("_viewsContainer", _viewsContainer);
    f("_healthBarViewTemplate", _healthBarViewTemplate);
}

void UIManager::Initialize() {
    // The loop holds pointers to the members, so it tests the refs themselves and can name each
    // one that is unset. Set-up goes on after an error.
    for (const auto& [page, name] :
         {std::pair{&_startPage, "_startPage"}, std::pair{&_gameplayPage, "_gameplayPage"},
          std::pair{&_losePage, "_losePage"}, std::pair{&_playerPage, "_playerPage"}}) {
        if (!*page) {
            LogError(std::string(name) + " is not set; that screen is never shown.");
        }
    }
    if (SmartUI::Page_SUI* page = _playerPage.Get()) {
        page->StartShowing();
    }
    if (SmartUI::Page_SUI* page = _startPage.Get()) {
        page->StartShowing();
    }
    if (ILevelRun* level = ILevelRun::Current()) {
        level->LevelStateChanged().Subscribe(this, &UIManager::OnLevelStateChanged);
    } else {
        LogError("there is no level; the pages stay as they are.");
    }
}

void UIManager::OnLevelStateChanged() {
    const ILevelState* level = ILevelState::Current();
    if (level == nullptr) {
        return;
    }
    SmartUI::Page_SUI* hiding = nullptr;
    SmartUI::Page_SUI* showing = nullptr;
    // If Gameplay is reported again, the start page is told to hide and the gameplay page to show
    // once more, so the pages must cope with repeated calls.
    switch (level->CurrentLevelState()) {
    case ELevelState::Gameplay:
        hiding = _startPage.Get();
        showing = _gameplayPage.Get();
        break;
    case ELevelState::Lose:
        hiding = _gameplayPage.Get();
        showing = _losePage.Get();
        break;
    // These states leave the pages as they are. They are listed instead of using a default label,
    // which lets a compiler warn when a new state is added and not handled here.
    case ELevelState::Start:
    case ELevelState::SelectionUpgrades:
    case ELevelState::Win:
        return;
    }
    if (hiding != nullptr) {
        hiding->StartHiding();
    }
    if (showing != nullptr) {
        showing->StartShowing();
    }
}

// The field holds the general page type, so the result is null both when no page is set and when
// the page is of another type.
PageGameplay* UIManager::Gameplay() const {
    return dynamic_cast<PageGameplay*>(_gameplayPage.Get());
}

bool UIManager::HasUpgradePanel() const {
    PageGameplay* page = Gameplay();
    return page != nullptr && page->HasUpgradePanel();
}

HealthBarView* UIManager::SpawnHealthBar() {
    HealthBarView* original = _healthBarViewTemplate.Get();
    Platform::Transform* container = _viewsContainer.Get();
    if (original == nullptr || container == nullptr) {
        // One flag serves both refs: if both are missing, only the template is named, and the
        // container is not reported later.
        if (!_reportedMissing) {
            _reportedMissing = true;
            LogError(std::string(original == nullptr ? "_healthBarViewTemplate" : "_viewsContainer") +
                     " is not set; no health bars are shown.");
        }
        return nullptr;
    }
    return Platform::Cloner::Instantiate(*original, container);
}

} // namespace Game
