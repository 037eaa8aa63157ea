// The main menu's controller on the real menu scene, headless: panels, rewards, the loading pause
// into the gameplay scene, the two switches and the outside links.
#include "tests/game/menus/menu_scene.h"

namespace vr::game {
namespace {

using testing::MenuScene;
using SPP = StaticPlayerPrefs;

TEST(MainMenuController, StartsOnTheMainPanelWithTheStoredBalanceOnItsCoinTexts) {
    // The balance is stored by the setup callback, so the texts must show it without any call to
    // UpdateCoinUI from the test.
    MenuScene scene([] { SPP::SetPlayerCurrency(120); });
    ASSERT_TRUE(scene.menu);
    EXPECT_EQ(MainMenuController::instance.Get(), scene.menu);
    for (auto& [name, panel] : scene.Panels()) EXPECT_TRUE(panel) << name << " is authored";
    EXPECT_EQ(scene.OpenPanels(), "main");
    ASSERT_TRUE(scene.menu->coinTextMainMenu && scene.menu->coinTextModeSelection);
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "120");
    // The mode panel is closed at this point, so its text has to be written while it is out of
    // sight.
    EXPECT_EQ(scene.menu->coinTextModeSelection->text, "120");
    EXPECT_TRUE(scene.menu->buttonClickSource() && scene.menu->bgSourceSource());
    EXPECT_TRUE(scene.menu->bgSourceSource()->isPlaying()) << "the menu music plays";
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << (Log::Records().empty() ? "" : Log::Records().back().text);
}

TEST(MainMenuController, EveryPanelOperationLeavesExactlyTheOnePanelItOpens) {
    // One row of the table: the operation as a member pointer, and what OpenPanels must return
    // after it, with an empty string for no open panel.
    struct Op {
        const char* name;
        void (MainMenuController::*call)();
        const char* opens;
    };
    const Op ops[] = {
        {"OpenMainMenu", &MainMenuController::OpenMainMenu, "main"},
        {"OpenModeSelection", &MainMenuController::OpenModeSelection, "mode"},
        {"OpenClubSelection", &MainMenuController::OpenClubSelection, "club"},
        {"OpenSettings", &MainMenuController::OpenSettings, "settings"},
        {"OpenQuitPanel", &MainMenuController::OpenQuitPanel, "quit"},
        {"StartGameplay", &MainMenuController::StartGameplay, "loading"},
        {"CloseAllPanels", &MainMenuController::CloseAllPanels, ""},
    };
    // Every operation after every other, so each starting panel is closed by each operation.
    for (const Op& first : ops) {
        // Seven operations after seven make 49 pairs, including each operation after itself, so
        // repeating one must not toggle its panel shut.
        for (const Op& second : ops) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            // Each pair gets its own scene, so a load started by StartGameplay in one pair cannot
            // reach the next.
            MenuScene scene;
            ASSERT_TRUE(scene.menu);
            (scene.menu->*first.call)();
            EXPECT_EQ(scene.OpenPanels(), first.opens);
            (scene.menu->*second.call)();
            EXPECT_EQ(scene.OpenPanels(), second.opens);
            // Half a second is enough to show a delayed change of panels, yet far below the five
            // seconds at which StartGameplay would replace the scene.
            scene.world.Advance(0.5);
            EXPECT_EQ(scene.OpenPanels(), second.opens) << "and it stays so";
        }
    }
}

TEST(MainMenuController, TheAuthoredButtonsWalkThePanelsAndClickWhileSoundIsOn) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    struct Step {
        const char* button;
        const char* opens;
    };
    // The order matters: each button sits on the panel that the step before it opened. A new step
    // has to start from the panel where the previous one ends, and PlayButton appears twice for
    // that reason.
    const Step road[] = {
        {"MenuCanvas/MainMenuPanel/SettingsButton", "settings"},
        {"MenuCanvas/SettingsPanel/BackButton", "main"},
        {"MenuCanvas/MainMenuPanel/QuitButton", "quit"},
        {"MenuCanvas/QuitPanel/Card/StayButton", "main"},
        {"MenuCanvas/MainMenuPanel/PlayButton", "mode"},
        {"MenuCanvas/ModeSelectionPanel/BackButton", "main"},
        {"MenuCanvas/MainMenuPanel/PlayButton", "mode"},
        {"MenuCanvas/ModeSelectionPanel/Cards/NightShiftCard", "club"},
        {"MenuCanvas/ClubSelectionPanel/BackButton", "mode"},
    };
    int clicks = 0;
    for (const Step& s : road) {
        SCOPED_TRACE(s.button);
        ASSERT_TRUE(scene.Press(s.button));
        EXPECT_EQ(scene.OpenPanels(), s.opens);
        // The sound record is not cleared between steps, so the expected total rises by one per
        // press. A silent button and a doubled click both fail here.
        EXPECT_EQ(scene.sounds()->Count("click", "ButtonClick"), ++clicks);
        scene.world.Step();
    }
    // The locked mode is not a way in.
    GameObject* vip = scene.FindAny("MenuCanvas/ModeSelectionPanel/Cards/VipNightCard");
    // The card must exist before its missing Button means anything; otherwise a renamed path would
    // look like a locked mode.
    ASSERT_TRUE(vip);
    EXPECT_FALSE(vip->GetComponent<Button>());
    // Quit, confirmed.
    scene.menu->OpenQuitPanel();
    // Checked before the press as well, so opening the quit panel alone is shown not to end the
    // application.
    EXPECT_FALSE(Application::QuitRequested());
    ASSERT_TRUE(scene.Press("MenuCanvas/QuitPanel/Card/QuitButton"));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST(MainMenuController, DailyRewardCreditsAHundredThroughTheStoreEveryPress) {
    // Starting from 7 instead of 0 separates adding from overwriting: one claim must give 107 and
    // the next 207.
    MenuScene scene([] { SPP::SetPlayerCurrency(7); });
    ASSERT_TRUE(scene.menu);
    ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/RewardRow/DailyRewardButton"));
    EXPECT_EQ(SPP::PlayerCurrency(), 107);
    // Reads the stored key directly, past the StaticPlayerPrefs accessor, so a balance kept only
    // in memory would fail.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerCurrency"), 107);
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "107");
    EXPECT_EQ(scene.menu->coinTextModeSelection->text, "107");
    scene.menu->ClaimDailyReward();  // no claim date is kept
    EXPECT_EQ(SPP::PlayerCurrency(), 207);
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "207");
}

TEST(MainMenuController, WaitForCoinsCreditsFiftyTwoSecondsAfterEachPressAndAsksForNoAd) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    // The counts are taken before the press and compared at the end, so the result does not depend
    // on what the scene asked for while opening.
    const int interstitials = scene.Ads(AdKind::Interstitial), videos = scene.Ads(AdKind::RewardedVideo);
    ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/RewardRow/WatchAdButton"));
    scene.world.Advance(1.0);
    scene.menu->WatchAdForCoins();  // a second press within 2 s
    scene.world.Advance(0.95);
    EXPECT_EQ(SPP::PlayerCurrency(), 0) << "not before 2 s";
    scene.world.Advance(0.1);
    EXPECT_EQ(SPP::PlayerCurrency(), 50);
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "50");
    scene.world.Advance(0.85);
    EXPECT_EQ(SPP::PlayerCurrency(), 50);
    scene.world.Advance(0.1);
    EXPECT_EQ(SPP::PlayerCurrency(), 100) << "the second press pays 2 s after itself";
    EXPECT_EQ(scene.menu->coinTextModeSelection->text, "100");
    EXPECT_EQ(scene.Ads(AdKind::Interstitial), interstitials);
    EXPECT_EQ(scene.Ads(AdKind::RewardedVideo), videos);
}

TEST(MainMenuController, UpdateCoinUIWritesAllThreeTextsOnlyWhenTheModeSelectionTextIsThere) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    // The third coin text is supplied by hand, so this test does not depend on a hands screen
    // being in the scene.
    GameObject* holder = scene.world.CreateObject("HandsCoins");
    Text* hands = holder->AddComponent<Text>();
    scene.menu->coinTextSkinSelection = Ref<Text>(hands);
    SPP::SetPlayerCurrency(42);
    scene.menu->UpdateCoinUI();
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "42");
    EXPECT_EQ(scene.menu->coinTextModeSelection->text, "42");
    EXPECT_EQ(hands->text, "42");

    Ref<Text> modeText = scene.menu->coinTextModeSelection;
    // The mode selection text acts as the condition for the whole update: without it the other two
    // are left alone, although both are still set.
    scene.menu->coinTextModeSelection = nullptr;
    // A new balance is needed here. With 42 again, a text that was rewritten could not be told
    // from one that was left as it was.
    SPP::SetPlayerCurrency(43);
    scene.menu->UpdateCoinUI();
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "42") << "nothing is written";
    EXPECT_EQ(hands->text, "42");
}

TEST(MainMenuController, TheHandsScreensCoinTextIsTheThirdCoinText) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    // Works with either scene: a hands screen that is present must have been linked already, and
    // an absent one is built below and linked on opening.
    GameObject* hands = scene.FindAny(MainMenuController::kHandsSelectionName);
    if (!hands) {
        // Stand in for the hands screen: a root with a "CoinText" somewhere below it.
        hands = scene.world.CreateObject(MainMenuController::kHandsSelectionName);
        // The badge puts one level between the screen and its text, so a search of direct children
        // alone would miss it.
        GameObject* badge = scene.world.CreateObject("CoinBadge", &hands->transform());
        scene.world.CreateObject(MainMenuController::kHandsCoinTextName, &badge->transform())
            ->AddComponent<Text>();
        // Switched off before the lookup, so the controller has to find a screen that is inactive.
        hands->SetActive(false);
        scene.menu->OpenHandsSelection();  // looks the screen up when it was not there at the start
    }
    ASSERT_TRUE(scene.menu->coinTextSkinSelection);
    EXPECT_EQ(scene.menu->coinTextSkinSelection->gameObject()->name, MainMenuController::kHandsCoinTextName);
    // The name alone could match a text elsewhere in the scene, so the link must also lie below
    // this hands screen.
    EXPECT_TRUE(scene.menu->coinTextSkinSelection->gameObject()->transform().IsChildOf(&hands->transform()));
    SPP::SetPlayerCurrency(315);
    scene.menu->UpdateCoinUI();
    EXPECT_EQ(scene.menu->coinTextSkinSelection->text, "315");
}

// The slot is the static MainMenuController::instance. A second live controller must not replace
// the holder, while a reload, which destroys the holder, must let the new scene's controller in.
TEST(MainMenuController, TheSlotIsTakenOnlyWhenEmptyOrItsHolderIsGone) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    auto* second = scene.world.CreateObject("SecondMenu")->AddComponent<MainMenuController>();
    // Gives the second controller a frame in which it could try to take the slot.
    scene.world.Step();
    EXPECT_EQ(MainMenuController::instance.Get(), scene.menu) << "the first one keeps it";
    EXPECT_NE(second, scene.menu);
    ASSERT_TRUE(scene.scenes->LoadSceneNow("MainMenu").ok());
    EXPECT_TRUE(MainMenuController::instance);
    // scene.menu still refers to the controller from before the reload, so it serves only for
    // comparison here.
    EXPECT_NE(MainMenuController::instance.Get(), scene.menu) << "the reloaded scene's controller took over";
}

TEST(MainMenuController, StartGameplayLoadsTheNextSceneAtFiveSecondsWhateverHappensMeanwhile) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    // The load goes to the scene after the active one, so the start index must be 1 for the later
    // check of 2 to hold.
    ASSERT_EQ(scene.scenes->ActiveSceneIndex(), 1);
    scene.menu->StartGameplay();
    EXPECT_EQ(scene.OpenPanels(), "loading");
    scene.world.Advance(2.0);
    // Hides the loading panel without cancelling the load. The clock reads 2.0 s here, 4.9 s at
    // the check that nothing has loaded, and 5.1 s when Gameplay must be active.
    scene.menu->OpenModeSelection();  // another panel operation within the 5 s
    scene.world.Advance(2.9);
    EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 1) << "not before 5 s";
    EXPECT_EQ(scene.scenes->ActiveSceneName(), "MainMenu");
    scene.world.Advance(0.2);
    EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 2);
    EXPECT_EQ(scene.scenes->ActiveSceneName(), "Gameplay");
    EXPECT_TRUE(GameplayManager::instance);
    // The static slot must read as empty once its controller is destroyed, or later code would
    // take the old menu for a live one.
    EXPECT_FALSE(MainMenuController::instance) << "the menu controller went with its scene";
}

TEST(MainMenuController, TheLoadingPanelCoversEveryOtherScreenOfTheScene) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->loadingPanel);
    Canvas* loading = scene.menu->loadingPanel->GetComponentInParent<Canvas>();
    ASSERT_TRUE(loading);
    for (Canvas* c : scene.world.FindObjectsOfType<Canvas>(true)) {
        if (c == loading) continue;
        // Strictly below, because equal sort orders would not settle which canvas is in front. A
        // canvas added to this scene has to stay under the loading one.
        EXPECT_LT(c->sortOrder, loading->sortOrder) << c->gameObject()->Path();
    }
}

TEST(MainMenuController, TheHandsScreenIsOpenedByTheClubPanelOrTheGameStartsWithoutIt) {
    {
        SCOPED_TRACE("with a hands screen");
        MenuScene scene;
        ASSERT_TRUE(scene.menu);
        GameObject* hands = scene.FindAny(MainMenuController::kHandsSelectionName);
        if (!hands) {
            // The hands screen is another fragment of the scene; stand in for it when absent.
            hands = scene.world.CreateObject(MainMenuController::kHandsSelectionName);
            // Starts switched off, so finding it active after the press shows that the button
            // opened it.
            hands->SetActive(false);
        }
        scene.menu->OpenClubSelection();
        ASSERT_TRUE(scene.Press("MenuCanvas/ClubSelectionPanel/ChooseHandsButton"));
        EXPECT_TRUE(hands->activeSelf());
        EXPECT_EQ(scene.OpenPanels(), "");
        // Longer than the five-second loading pause, so a load wrongly started by the button would
        // have changed the scene index by now.
        scene.world.Advance(6);
        EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 1) << "the hands screen starts the game, not the button";
    }
    {
        SCOPED_TRACE("without one");
        MenuScene scene;
        ASSERT_TRUE(scene.menu);
        // Removed at once, so the screen is already gone when the button looks for it and the
        // press falls back to StartGameplay.
        if (GameObject* hands = scene.FindAny(MainMenuController::kHandsSelectionName))
            scene.world.DestroyImmediate(hands);
        scene.menu->OpenClubSelection();
        ASSERT_TRUE(scene.Press("MenuCanvas/ClubSelectionPanel/ChooseHandsButton"));
        EXPECT_EQ(scene.OpenPanels(), "loading");
        scene.world.Advance(5.1);
        EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 2);
    }
}

TEST(MainMenuController, TheSkinShopOpensWhenThereIsOneAndItsButtonHidesWhenThereIsNot) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->skinShopButton);
    GameObject* shop = scene.FindAny(MainMenuController::kSkinShopName);
    // Holds for both kinds of scene: the button is visible exactly when a shop was found.
    EXPECT_EQ(scene.menu->skinShopButton->activeSelf(), shop != nullptr);
    // From here on there is no shop, whichever way the scene began, so the call below must leave
    // the main panel open.
    if (shop) scene.world.DestroyImmediate(shop);
    scene.menu->OpenSkinShop();
    EXPECT_EQ(scene.OpenPanels(), "main") << "nothing to open: nothing changes";
    // Created long after the menu started, so OpenSkinShop has to look for the shop when it is
    // called and not rely on an earlier search.
    GameObject* standIn = scene.world.CreateObject(MainMenuController::kSkinShopName);
    standIn->SetActive(false);
    scene.menu->OpenSkinShop();
    EXPECT_TRUE(standIn->activeSelf());
    EXPECT_EQ(scene.OpenPanels(), "");
}

TEST(MainMenuController, TheSoundSwitchPersistsAndSwapsItsImagesAndTheClickSource) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->soundOnImg && scene.menu->soundOffImg);
    // The switch turns off the whole object that holds the click source, so the object is kept to
    // read its active state.
    GameObject* click = scene.menu->buttonClickSource()->gameObject();
    EXPECT_TRUE(scene.menu->soundOnImg->activeSelf());
    EXPECT_FALSE(scene.menu->soundOffImg->activeSelf());

    ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/SettingsButton"));
    ASSERT_TRUE(scene.Press("MenuCanvas/SettingsPanel/Card/SoundRow/SoundSwitch"));
    EXPECT_FALSE(SPP::SoundEnabled());
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), 0);
    EXPECT_FALSE(click->activeSelf());
    EXPECT_FALSE(scene.menu->soundOnImg->activeSelf());
    EXPECT_TRUE(scene.menu->soundOffImg->activeSelf());
    // The presses that led here may already have recorded clicks, so the record is emptied before
    // silence is checked.
    scene.sounds()->Clear();
    scene.menu->ButtonClickSound();
    EXPECT_EQ(scene.sounds()->Count("click"), 0) << "no click with sound off";

    scene.menu->SoundOnOff();
    EXPECT_TRUE(SPP::SoundEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), 1);
    EXPECT_TRUE(click->activeSelf());
    EXPECT_TRUE(scene.menu->soundOnImg->activeSelf());
    EXPECT_FALSE(scene.menu->soundOffImg->activeSelf());
    scene.menu->ButtonClickSound();
    // Counted since the Clear above, so the one click is the direct call just made; SoundOnOff
    // itself adds none.
    EXPECT_EQ(scene.sounds()->Count("click", "ButtonClick"), 1);
}

// Follows the same path as the sound switch, but the source is also checked for playing, since
// music must stop with its object and resume without a separate call.
TEST(MainMenuController, TheMusicSwitchPersistsAndSwapsItsImagesAndTheMusicSource) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->musicOnImg && scene.menu->musicOffImg);
    AudioSource* music = scene.menu->bgSourceSource();
    ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/SettingsButton"));
    ASSERT_TRUE(scene.Press("MenuCanvas/SettingsPanel/Card/MusicRow/MusicSwitch"));
    EXPECT_FALSE(SPP::MusicEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEnabled", -1), 0);
    EXPECT_FALSE(music->gameObject()->activeSelf());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(scene.menu->musicOnImg->activeSelf());
    EXPECT_TRUE(scene.menu->musicOffImg->activeSelf());
    EXPECT_TRUE(SPP::SoundEnabled()) << "the other switch is untouched";
    scene.menu->MusicOnOff();
    EXPECT_TRUE(SPP::MusicEnabled());
    EXPECT_TRUE(music->gameObject()->activeSelf());
    EXPECT_TRUE(music->isPlaying()) << "the music starts again with its object";
    EXPECT_TRUE(scene.menu->musicOnImg->activeSelf());
    EXPECT_FALSE(scene.menu->musicOffImg->activeSelf());
}

// The switch flips the stored value, not what is heard. Stored off while the music plays, the
// first press stores on and nothing audible changes; the second stores off and stops it.
TEST(MainMenuController, StoredMusicOffIsNotAppliedAtTheStartSoTheFirstPressTurnsItOn) {
    MenuScene scene([] { SPP::SetMusicEnabled(false); });
    ASSERT_TRUE(scene.menu);
    AudioSource* music = scene.menu->bgSourceSource();
    EXPECT_TRUE(music->isPlaying()) << "the scene's own state stands";
    scene.menu->MusicOnOff();
    EXPECT_TRUE(SPP::MusicEnabled());
    EXPECT_TRUE(music->isPlaying());
    scene.menu->MusicOnOff();
    EXPECT_FALSE(SPP::MusicEnabled());
    EXPECT_FALSE(music->isPlaying());
}

TEST(MainMenuController, TheThreeLinksOpenOnlyHttpsAddresses) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    std::vector<std::vector<std::string>> started;
    // Replaces the real launcher, so no browser starts and the exact arguments can be compared.
    // Returning true reports a successful start.
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    // A copy, because scene.menu->links is overwritten further down.
    const MenuLinks authored = scene.menu->links;
    struct Case {
        const char* button;
        std::string url;
    };
    const Case cases[] = {
        {"MenuCanvas/MainMenuPanel/LinksRow/RateUsButton", authored.storePageUrl},
        {"MenuCanvas/MainMenuPanel/LinksRow/MoreGamesButton", authored.moreGamesUrl},
        {"MenuCanvas/MainMenuPanel/LinksRow/PrivacyButton", authored.privacyPolicyUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(c.url.rfind("https://velvetrope.game/", 0), 0u) << c.url;
        EXPECT_TRUE(UrlOpener::IsSafe(c.url));
        started.clear();
        ASSERT_TRUE(scene.Press(c.button));
        ASSERT_EQ(started.size(), 1u);
        // The address must arrive as one separate argument after the program name, with nothing
        // added to it.
        EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.url}));
    }
    EXPECT_NE(authored.storePageUrl, authored.moreGamesUrl);
    EXPECT_NE(authored.moreGamesUrl, authored.privacyPolicyUrl);

    // Links that are not plain https are refused, and nothing is started.
    const char* unsafe[] = {"http://velvetrope.game/store", "javascript:alert(1)", "file:///etc/passwd",
                            "https://velvetrope.game/a b", ""};
    // Covers a plain http address, two other schemes, an https address containing a space, and an
    // empty one.
    for (const char* url : unsafe) {
        SCOPED_TRACE(url);
        started.clear();
        Log::Clear();
        // All three links get the same address, so each of the three operations is tried with
        // every refused form.
        scene.menu->links = {url, url, url};
        scene.menu->OpenRateUs();
        scene.menu->OpenMoreGames();
        scene.menu->OpenPrivacyPolicy();
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(
            Log::Contains("Refused to open link: only plain https links are opened", LogLevel::Warning));
    }
}

}  // namespace
}  // namespace vr::game
