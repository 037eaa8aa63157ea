#pragma once
// The main menu scene's controller: its panels, the coin texts, the rewards, the sound and music
// switches, the outside links, quitting, and the loading pause before the gameplay scene.
//
// Every panel operation first closes the six menu panels (quit, settings, loading, main, mode
// selection, club selection), so at most one of them is open afterwards. The hands-selection screen
// and the skin shop live in the same scene but are not among the six: they are opened by
// OpenHandsSelection / OpenSkinShop and close themselves (or go with the scene).
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace vr::game {

// The three outside links, settings of the build authored on the controller. The URL opener opens
// https links only; anything else is refused with a warning and nothing is started.
struct MenuLinks {
    std::string storePageUrl = "https://velvetrope.game/store";
    std::string moreGamesUrl = "https://velvetrope.game/games";
    std::string privacyPolicyUrl = "https://velvetrope.game/privacy";

    template <class V>
    static void Fields(V& v, MenuLinks& c) {
        v("storePageUrl", c.storePageUrl);
        v("moreGamesUrl", c.moreGamesUrl);
        v("privacyPolicyUrl", c.privacyPolicyUrl);
    }
};

class MainMenuController : public Component {
public:
    // The controller of the open menu scene; tests false once the scene is gone.
    static inline Ref<MainMenuController> instance;

    // Root names of the two screens that other fragments add to the menu scene. When the fields below are
    // not authored, the controller looks these roots up (inactive ones too) when it is created.
    static constexpr const char* kHandsSelectionName = "HandsSelection";
    static constexpr const char* kSkinShopName = "SkinShop";
    // The hands screen's coin text, looked up under its root when coinTextSkinSelection is unset.
    static constexpr const char* kHandsCoinTextName = "CoinText";

    Ref<GameObject> quitePanel;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> loadingPanel;
    Ref<GameObject> mainMenuPanel;
    Ref<GameObject> ModeSelectionPanel;
    Ref<GameObject> ClubSelectionPanel;
    // References to the menu's buttons; the logic does not use them.
    Ref<Button> startButton;
    Ref<Button> dailyRewardButton;
    Ref<Button> watchAdButton;
    Ref<Button> rateUsButton;
    Ref<Button> moreGamesButton;
    Ref<Button> privacyButton;
    Ref<Button> settingsButton;
    Ref<GameObject> soundOnImg;
    Ref<GameObject> soundOffImg;
    Ref<GameObject> musicOnImg;
    Ref<GameObject> musicOffImg;
    Ref<Text> coinTextMainMenu;
    Ref<Text> coinTextModeSelection;
    Ref<Text> coinTextSkinSelection;

    // Settings of the build.
    MenuLinks links;

    // The other screens of the menu scene; may be absent (see the constants above).
    Ref<GameObject> handsSelectionPanel;
    Ref<GameObject> skinShopPanel;
    // Hidden at the start when there is no shop to open, so no button does nothing.
    Ref<GameObject> skinShopButton;

    void Awake() override;
    void Start() override;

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

    // The scene's own ways between panels, bound to its buttons.
    // Back to the main panel.
    void OpenMainMenu();
    void OpenSettings();
    // The quit confirmation; its YES calls QuiteGame.
    void OpenQuitPanel();
    // Closes the menu panels and shows the hands-selection screen; without one, starts the game.
    void OpenHandsSelection();
    // Closes the menu panels and shows the skin shop; without one, does nothing.
    void OpenSkinShop();

    static constexpr int kDailyReward = 100;
    static constexpr int kAdReward = 50;
    static constexpr float kAdRewardDelay = 2.0f;
    static constexpr float kLoadingTime = 5.0f;

    AudioSource* buttonClickSource() const { return buttonClick.Get(); }
    AudioSource* bgSourceSource() const { return bgSource.Get(); }
    const std::string& clickSound() const { return clickSoundClick; }

    template <class V>
    static void Fields(V& v, MainMenuController& c) {
        v("buttonClick", c.buttonClick);
        v("bgSource", c.bgSource);
        v("clickSoundClick", c.clickSoundClick);
        v("quitePanel", c.quitePanel);
        v("settingsPanel", c.settingsPanel);
        v("loadingPanel", c.loadingPanel);
        v("mainMenuPanel", c.mainMenuPanel);
        v("ModeSelectionPanel", c.ModeSelectionPanel);
        v("ClubSelectionPanel", c.ClubSelectionPanel);
        v("startButton", c.startButton);
        v("dailyRewardButton", c.dailyRewardButton);
        v("watchAdButton", c.watchAdButton);
        v("rateUsButton", c.rateUsButton);
        v("moreGamesButton", c.moreGamesButton);
        v("privacyButton", c.privacyButton);
        v("settingsButton", c.settingsButton);
        v("soundOnImg", c.soundOnImg);
        v("soundOffImg", c.soundOffImg);
        v("musicOnImg", c.musicOnImg);
        v("musicOffImg", c.musicOffImg);
        v("coinTextMainMenu", c.coinTextMainMenu);
        v("coinTextModeSelection", c.coinTextModeSelection);
        v("coinTextSkinSelection", c.coinTextSkinSelection);
        v("links", c.links);
        v("handsSelectionPanel", c.handsSelectionPanel);
        v("skinShopPanel", c.skinShopPanel);
        v("skinShopButton", c.skinShopButton);
    }
    template <class M>
    static void Methods(M& m) {
        m("UpdateCoinUI", &MainMenuController::UpdateCoinUI);
        m("CloseAllPanels", &MainMenuController::CloseAllPanels);
        m("OpenModeSelection", &MainMenuController::OpenModeSelection);
        m("OpenClubSelection", &MainMenuController::OpenClubSelection);
        m("StartGameplay", &MainMenuController::StartGameplay);
        m("ClaimDailyReward", &MainMenuController::ClaimDailyReward);
        m("WatchAdForCoins", &MainMenuController::WatchAdForCoins);
        m("OpenRateUs", &MainMenuController::OpenRateUs);
        m("OpenMoreGames", &MainMenuController::OpenMoreGames);
        m("OpenPrivacyPolicy", &MainMenuController::OpenPrivacyPolicy);
        m("QuiteGame", &MainMenuController::QuiteGame);
        m("ButtonClickSound", &MainMenuController::ButtonClickSound);
        m("SoundOnOff", &MainMenuController::SoundOnOff);
        m("MusicOnOff", &MainMenuController::MusicOnOff);
        m("OpenMainMenu", &MainMenuController::OpenMainMenu);
        m("OpenSettings", &MainMenuController::OpenSettings);
        m("OpenQuitPanel", &MainMenuController::OpenQuitPanel);
        m("OpenHandsSelection", &MainMenuController::OpenHandsSelection);
        m("OpenSkinShop", &MainMenuController::OpenSkinShop);
    }

private:
    // Loads the next scene in build order, the gameplay scene.
    void StartGameplayScene();
    Routine AdRewardCoroutine();
    void Open(const Ref<GameObject>& panel);
    void FindOtherScreens();

    Ref<AudioSource> buttonClick;
    Ref<AudioSource> bgSource;
    std::string clickSoundClick = "click";
};

}  // namespace vr::game
