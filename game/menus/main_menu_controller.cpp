#include "game/menus/main_menu_controller.h"

namespace vr::game {

void MainMenuController::UpdateCoinUI() {}
void MainMenuController::CloseAllPanels() {}
void MainMenuController::OpenModeSelection() {}
void MainMenuController::OpenClubSelection() {}
void MainMenuController::StartGameplay() {}
void MainMenuController::ClaimDailyReward() {}
void MainMenuController::WatchAdForCoins() {}
void MainMenuController::OpenRateUs() {}
void MainMenuController::OpenMoreGames() {}
void MainMenuController::OpenPrivacyPolicy() {}
void MainMenuController::QuiteGame() {}
void MainMenuController::ButtonClickSound() {}
void MainMenuController::SoundOnOff() {}
void MainMenuController::MusicOnOff() {}

}  // namespace vr::game
