#pragma once
// The main menu scene's controller: its panels, the coin texts, the rewards, the sound and music
// switches, the outside links, quitting, and the loading pause before the gameplay scene.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class MainMenuController : public Component {
public:
    static inline Ref<MainMenuController> instance;

    void UpdateCoinUI();
    void CloseAllPanels();
    void OpenModeSelection();
    void OpenClubSelection();
    void StartGameplay();
    void ClaimDailyReward();
    void WatchAdForCoins();
    void OpenRateUs();
    void OpenMoreGames();
    void OpenPrivacyPolicy();
    void QuiteGame();
    void ButtonClickSound();
    void SoundOnOff();
    void MusicOnOff();
};

}  // namespace vr::game
