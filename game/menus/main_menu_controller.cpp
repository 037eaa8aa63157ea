#include "game/menus/main_menu_controller.h"

#include "game/state/static_player_prefs.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/url_opener.h"

namespace vr::game {

namespace {

GameObject* RootNamed(const World& world, const std::string& name) {
    for (GameObject* root : world.Roots())
        if (root->IsAlive() && root->name == name) return root;
    return nullptr;
}

void SetActive(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ShowCoins(const Ref<Text>& text, int coins) {
    if (text) text->SetText(std::to_string(coins));
}

}  // namespace

void MainMenuController::Awake() {
    // Only when the slot is empty or its holder went with its scene.
    if (!instance) instance = Self<MainMenuController>();
    FindOtherScreens();
}

void MainMenuController::FindOtherScreens() {
    // The hands screen and the shop are roots of other fragments of this scene and may not be there:
    // a path authored to a missing object would stop the scene from loading, so they are looked up.
    if (!handsSelectionPanel)
        if (GameObject* hands = RootNamed(world(), kHandsSelectionName))
            handsSelectionPanel = Ref<GameObject>(hands);
    if (!skinShopPanel)
        if (GameObject* shop = RootNamed(world(), kSkinShopName)) skinShopPanel = Ref<GameObject>(shop);
    if (!coinTextSkinSelection && handsSelectionPanel) {
        for (Text* t : handsSelectionPanel->GetComponentsInChildren<Text>(true))
            if (t->gameObject()->name == kHandsCoinTextName) {
                coinTextSkinSelection = Ref<Text>(t);
                break;
            }
    }
}

void MainMenuController::Start() {
    const int coins = StaticPlayerPrefs::PlayerCurrency();
    ShowCoins(coinTextMainMenu, coins);
    ShowCoins(coinTextModeSelection, coins);
    UpdateCoinUI();
    SetActive(mainMenuPanel, true);
    // The stored switches are not applied here: the sources and switch images keep the state the
    // scene gives them until a switch is pressed.
    if (!skinShopPanel) SetActive(skinShopButton, false);
}

void MainMenuController::UpdateCoinUI() {
    // The hands screen calls this too; without the mode-selection text nothing is written.
    if (!coinTextModeSelection) return;
    const int coins = StaticPlayerPrefs::PlayerCurrency();
    ShowCoins(coinTextMainMenu, coins);
    ShowCoins(coinTextModeSelection, coins);
    ShowCoins(coinTextSkinSelection, coins);
}

void MainMenuController::CloseAllPanels() {
    SetActive(quitePanel, false);
    SetActive(settingsPanel, false);
    SetActive(loadingPanel, false);
    SetActive(mainMenuPanel, false);
    SetActive(ModeSelectionPanel, false);
    SetActive(ClubSelectionPanel, false);
}

void MainMenuController::Open(const Ref<GameObject>& panel) {
    CloseAllPanels();
    SetActive(panel, true);
}

void MainMenuController::OpenModeSelection() {
    Open(ModeSelectionPanel);
}
void MainMenuController::OpenClubSelection() {
    Open(ClubSelectionPanel);
}
void MainMenuController::OpenMainMenu() {
    Open(mainMenuPanel);
}
void MainMenuController::OpenSettings() {
    Open(settingsPanel);
}
void MainMenuController::OpenQuitPanel() {
    Open(quitePanel);
}

void MainMenuController::OpenHandsSelection() {
    if (!handsSelectionPanel) FindOtherScreens();
    if (!handsSelectionPanel) {
        // No hands screen in this build of the scene: the road into the game goes on without it.
        StartGameplay();
        return;
    }
    CloseAllPanels();
    handsSelectionPanel->SetActive(true);
}

void MainMenuController::OpenSkinShop() {
    if (!skinShopPanel) FindOtherScreens();
    if (!skinShopPanel) return;
    CloseAllPanels();
    skinShopPanel->SetActive(true);
}

void MainMenuController::StartGameplay() {
    CloseAllPanels();
    SetActive(loadingPanel, true);
    // Nothing cancels it: the gameplay scene loads at the 5-second mark whatever happens meanwhile.
    Invoke("StartGameplayScene", kLoadingTime, [this] { StartGameplayScene(); });
}

void MainMenuController::StartGameplayScene() {
    if (SceneManager* scenes = SceneManager::Of(world())) scenes->LoadScene(scenes->ActiveSceneIndex() + 1);
}

void MainMenuController::ClaimDailyReward() {
    StaticPlayerPrefs::AddPlayerCurrency(kDailyReward);
    UpdateCoinUI();
}

void MainMenuController::WatchAdForCoins() {
    StartRoutine(AdRewardCoroutine());
}

// Each press runs its own routine: two presses credit twice, each 2 s after its press.
Routine MainMenuController::AdRewardCoroutine() {
    co_await WaitForSeconds(kAdRewardDelay);
    StaticPlayerPrefs::AddPlayerCurrency(kAdReward);
    UpdateCoinUI();
}

void MainMenuController::OpenRateUs() {
    UrlOpener::Open(links.storePageUrl);
}
void MainMenuController::OpenMoreGames() {
    UrlOpener::Open(links.moreGamesUrl);
}
void MainMenuController::OpenPrivacyPolicy() {
    UrlOpener::Open(links.privacyPolicyUrl);
}

void MainMenuController::QuiteGame() {
    Application::Quit();
}

void MainMenuController::ButtonClickSound() {
    if (!StaticPlayerPrefs::SoundEnabled()) return;
    if (buttonClick) buttonClick->PlayOneShot(clickSoundClick);
}

void MainMenuController::SoundOnOff() {
    const bool on = !StaticPlayerPrefs::SoundEnabled();
    StaticPlayerPrefs::SetSoundEnabled(on);
    if (buttonClick) buttonClick->gameObject()->SetActive(on);
    SetActive(soundOnImg, on);
    SetActive(soundOffImg, !on);
}

void MainMenuController::MusicOnOff() {
    const bool on = !StaticPlayerPrefs::MusicEnabled();
    StaticPlayerPrefs::SetMusicEnabled(on);
    if (bgSource) bgSource->gameObject()->SetActive(on);
    SetActive(musicOnImg, on);
    SetActive(musicOffImg, !on);
}

}  // namespace vr::game
