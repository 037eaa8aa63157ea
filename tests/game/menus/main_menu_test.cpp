// The main menu on the real menu scene, headless: panels, rewards, the loading pause into the
// gameplay scene, the two switches, the outside links, the club carousel, the ad placements and the
// layout of every panel at the screen sizes we ship for.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/headless_world.h"
#include "game/menus/ad_placements.h"
#include "game/menus/club_selection.h"
#include "game/menus/main_menu_controller.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_service.h"
#include "platform/services/application.h"
#include "platform/services/network.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace vr::game {
namespace {

using SPP = StaticPlayerPrefs;

// The real "MainMenu" scene with a recording ad backend and a fixed network answer.
class MenuScene {
public:
    explicit MenuScene(std::function<void()> beforeLoad = {}, bool networkUp = true) {
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Log::Clear();
        Network::SetOverride(networkUp);
        if (beforeLoad) beforeLoad();
        scenes = SceneManager::Of(world);
        LoadResult loaded = scenes->LoadSceneNow("MainMenu");
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        menu = MainMenuController::instance.Get();
        if (AdService::instance) AdService::instance->SetBackend(std::make_unique<RecordingAdBackend>());
        world.Step();  // the first frame: Start
    }
    ~MenuScene() {
        Network::SetOverride(std::nullopt);
        UrlOpener::SetLauncher(nullptr);
        Application::ResetQuit();
    }

    int Ads(AdKind kind) const { return AdService::instance ? AdService::instance->Count(kind) : 0; }
    HeadlessAudioBackend* sounds() { return AudioSystem::Of(world).recorder(); }

    // By path from a root, switched off or not.
    GameObject* FindAny(const std::string& path) const {
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (GameObject* root : world.Roots()) {
            if (root->name != rootName) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    bool Press(const std::string& path) {
        GameObject* go = FindAny(path);
        EXPECT_TRUE(go) << path;
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        EXPECT_TRUE(b) << path;
        return b && b->Press();
    }

    // The six menu panels, in the order CloseAllPanels takes them.
    std::vector<std::pair<std::string, GameObject*>> Panels() const {
        return {{"quit", menu->quitePanel.Get()},         {"settings", menu->settingsPanel.Get()},
                {"loading", menu->loadingPanel.Get()},    {"main", menu->mainMenuPanel.Get()},
                {"mode", menu->ModeSelectionPanel.Get()}, {"club", menu->ClubSelectionPanel.Get()}};
    }
    // "main" when only the main panel is open, "" when none is, "main+quit" when two are.
    std::string OpenPanels() const {
        std::string open;
        for (auto& [name, panel] : Panels())
            if (panel && panel->activeSelf()) open += (open.empty() ? "" : "+") + name;
        return open;
    }

    HeadlessWorld world;
    SceneManager* scenes = nullptr;
    MainMenuController* menu = nullptr;
};

TEST(MainMenuController, StartsOnTheMainPanelWithTheStoredBalanceOnItsCoinTexts) {
    MenuScene scene([] { SPP::SetPlayerCurrency(120); });
    ASSERT_TRUE(scene.menu);
    EXPECT_EQ(MainMenuController::instance.Get(), scene.menu);
    for (auto& [name, panel] : scene.Panels()) EXPECT_TRUE(panel) << name << " is authored";
    EXPECT_EQ(scene.OpenPanels(), "main");
    ASSERT_TRUE(scene.menu->coinTextMainMenu && scene.menu->coinTextModeSelection);
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "120");
    EXPECT_EQ(scene.menu->coinTextModeSelection->text, "120");
    EXPECT_TRUE(scene.menu->buttonClickSource() && scene.menu->bgSourceSource());
    EXPECT_TRUE(scene.menu->bgSourceSource()->isPlaying()) << "the menu music plays";
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << (Log::Records().empty() ? "" : Log::Records().back().text);
}

TEST(MainMenuController, EveryPanelOperationLeavesExactlyTheOnePanelItOpens) {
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
        for (const Op& second : ops) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            MenuScene scene;
            ASSERT_TRUE(scene.menu);
            (scene.menu->*first.call)();
            EXPECT_EQ(scene.OpenPanels(), first.opens);
            (scene.menu->*second.call)();
            EXPECT_EQ(scene.OpenPanels(), second.opens);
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
        EXPECT_EQ(scene.sounds()->Count("click", "ButtonClick"), ++clicks);
        scene.world.Step();
    }
    // The locked mode is not a way in.
    GameObject* vip = scene.FindAny("MenuCanvas/ModeSelectionPanel/Cards/VipNightCard");
    ASSERT_TRUE(vip);
    EXPECT_FALSE(vip->GetComponent<Button>());
    // Quit, confirmed.
    scene.menu->OpenQuitPanel();
    EXPECT_FALSE(Application::QuitRequested());
    ASSERT_TRUE(scene.Press("MenuCanvas/QuitPanel/Card/QuitButton"));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST(MainMenuController, DailyRewardCreditsAHundredThroughTheStoreEveryPress) {
    MenuScene scene([] { SPP::SetPlayerCurrency(7); });
    ASSERT_TRUE(scene.menu);
    ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/RewardRow/DailyRewardButton"));
    EXPECT_EQ(SPP::PlayerCurrency(), 107);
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
    GameObject* holder = scene.world.CreateObject("HandsCoins");
    Text* hands = holder->AddComponent<Text>();
    scene.menu->coinTextSkinSelection = Ref<Text>(hands);
    SPP::SetPlayerCurrency(42);
    scene.menu->UpdateCoinUI();
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "42");
    EXPECT_EQ(scene.menu->coinTextModeSelection->text, "42");
    EXPECT_EQ(hands->text, "42");

    Ref<Text> modeText = scene.menu->coinTextModeSelection;
    scene.menu->coinTextModeSelection = nullptr;
    SPP::SetPlayerCurrency(43);
    scene.menu->UpdateCoinUI();
    EXPECT_EQ(scene.menu->coinTextMainMenu->text, "42") << "nothing is written";
    EXPECT_EQ(hands->text, "42");
}

TEST(MainMenuController, TheHandsScreensCoinTextIsTheThirdCoinText) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    GameObject* hands = scene.FindAny(MainMenuController::kHandsSelectionName);
    if (!hands) {
        // Stand in for the hands screen: a root with a "CoinText" somewhere below it.
        hands = scene.world.CreateObject(MainMenuController::kHandsSelectionName);
        GameObject* badge = scene.world.CreateObject("CoinBadge", &hands->transform());
        scene.world.CreateObject(MainMenuController::kHandsCoinTextName, &badge->transform())
            ->AddComponent<Text>();
        hands->SetActive(false);
        scene.menu->OpenHandsSelection();  // looks the screen up when it was not there at the start
    }
    ASSERT_TRUE(scene.menu->coinTextSkinSelection);
    EXPECT_EQ(scene.menu->coinTextSkinSelection->gameObject()->name, MainMenuController::kHandsCoinTextName);
    EXPECT_TRUE(scene.menu->coinTextSkinSelection->gameObject()->transform().IsChildOf(&hands->transform()));
    SPP::SetPlayerCurrency(315);
    scene.menu->UpdateCoinUI();
    EXPECT_EQ(scene.menu->coinTextSkinSelection->text, "315");
}

TEST(MainMenuController, TheSlotIsTakenOnlyWhenEmptyOrItsHolderIsGone) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    auto* second = scene.world.CreateObject("SecondMenu")->AddComponent<MainMenuController>();
    scene.world.Step();
    EXPECT_EQ(MainMenuController::instance.Get(), scene.menu) << "the first one keeps it";
    EXPECT_NE(second, scene.menu);
    ASSERT_TRUE(scene.scenes->LoadSceneNow("MainMenu").ok());
    EXPECT_TRUE(MainMenuController::instance);
    EXPECT_NE(MainMenuController::instance.Get(), scene.menu) << "the reloaded scene's controller took over";
}

TEST(MainMenuController, StartGameplayLoadsTheNextSceneAtFiveSecondsWhateverHappensMeanwhile) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    ASSERT_EQ(scene.scenes->ActiveSceneIndex(), 1);
    scene.menu->StartGameplay();
    EXPECT_EQ(scene.OpenPanels(), "loading");
    scene.world.Advance(2.0);
    scene.menu->OpenModeSelection();  // another panel operation within the 5 s
    scene.world.Advance(2.9);
    EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 1) << "not before 5 s";
    EXPECT_EQ(scene.scenes->ActiveSceneName(), "MainMenu");
    scene.world.Advance(0.2);
    EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 2);
    EXPECT_EQ(scene.scenes->ActiveSceneName(), "Gameplay");
    EXPECT_TRUE(GameplayManager::instance);
    EXPECT_FALSE(MainMenuController::instance) << "the menu controller went with its scene";
}

TEST(MainMenuController, TheLoadingPanelCoversEveryOtherScreenOfTheScene) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->loadingPanel);
    Canvas* loading = scene.menu->loadingPanel->GetComponentInParent<Canvas>();
    ASSERT_TRUE(loading);
    for (Canvas* c : scene.world.FindObjectsOfType<Canvas>(true)) {
        if (c == loading) continue;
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
            hands->SetActive(false);
        }
        scene.menu->OpenClubSelection();
        ASSERT_TRUE(scene.Press("MenuCanvas/ClubSelectionPanel/ChooseHandsButton"));
        EXPECT_TRUE(hands->activeSelf());
        EXPECT_EQ(scene.OpenPanels(), "");
        scene.world.Advance(6);
        EXPECT_EQ(scene.scenes->ActiveSceneIndex(), 1) << "the hands screen starts the game, not the button";
    }
    {
        SCOPED_TRACE("without one");
        MenuScene scene;
        ASSERT_TRUE(scene.menu);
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
    EXPECT_EQ(scene.menu->skinShopButton->activeSelf(), shop != nullptr);
    if (shop) scene.world.DestroyImmediate(shop);
    scene.menu->OpenSkinShop();
    EXPECT_EQ(scene.OpenPanels(), "main") << "nothing to open: nothing changes";
    GameObject* standIn = scene.world.CreateObject(MainMenuController::kSkinShopName);
    standIn->SetActive(false);
    scene.menu->OpenSkinShop();
    EXPECT_TRUE(standIn->activeSelf());
    EXPECT_EQ(scene.OpenPanels(), "");
}

TEST(MainMenuController, TheSoundSwitchPersistsAndSwapsItsImagesAndTheClickSource) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->soundOnImg && scene.menu->soundOffImg);
    GameObject* click = scene.menu->buttonClickSource()->gameObject();
    EXPECT_TRUE(scene.menu->soundOnImg->activeSelf());
    EXPECT_FALSE(scene.menu->soundOffImg->activeSelf());

    ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/SettingsButton"));
    ASSERT_TRUE(scene.Press("MenuCanvas/SettingsPanel/Card/SoundRow/SoundSwitch"));
    EXPECT_FALSE(SPP::SoundEnabled());
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnabled", -1), 0);
    EXPECT_FALSE(click->activeSelf());
    EXPECT_FALSE(scene.menu->soundOnImg->activeSelf());
    EXPECT_TRUE(scene.menu->soundOffImg->activeSelf());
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
    EXPECT_EQ(scene.sounds()->Count("click", "ButtonClick"), 1);
}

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
    UrlOpener::SetLauncher([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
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
        EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", c.url}));
    }
    EXPECT_NE(authored.storePageUrl, authored.moreGamesUrl);
    EXPECT_NE(authored.moreGamesUrl, authored.privacyPolicyUrl);

    // Links that are not plain https are refused, and nothing is started.
    const char* unsafe[] = {"http://velvetrope.game/store", "javascript:alert(1)", "file:///etc/passwd",
                            "https://velvetrope.game/a b", ""};
    for (const char* url : unsafe) {
        SCOPED_TRACE(url);
        started.clear();
        Log::Clear();
        scene.menu->links = {url, url, url};
        scene.menu->OpenRateUs();
        scene.menu->OpenMoreGames();
        scene.menu->OpenPrivacyPolicy();
        EXPECT_TRUE(started.empty());
        EXPECT_TRUE(
            Log::Contains("Refused to open link: only plain https links are opened", LogLevel::Warning));
    }
}

TEST(ClubSelection, OpensOnTheRightClubWithOnlyTheLeftArrowAndTheArrowsFlipIt) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->ClubSelectionPanel);
    auto* club = scene.menu->ClubSelectionPanel->GetComponent<ClubSelection>();
    ASSERT_TRUE(club && club->clubAnmiator && club->leftBtn && club->rightBtn);
    GameObject* clubA = scene.FindAny("MenuCanvas/ClubSelectionPanel/Carousel/ClubA");
    GameObject* clubB = scene.FindAny("MenuCanvas/ClubSelectionPanel/Carousel/ClubB");
    ASSERT_TRUE(clubA && clubB);
    auto state = [&] { return club->clubAnmiator->GetCurrentStateName(); };

    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        scene.menu->OpenClubSelection();
        scene.world.Advance(0.5);
        EXPECT_EQ(state(), "Right");
        EXPECT_TRUE(club->leftBtn->activeSelf());
        EXPECT_FALSE(club->rightBtn->activeSelf());
        EXPECT_NEAR(clubB->transform().localScale.x, 1.0f, 1e-3) << "the right club in front";
        EXPECT_LT(clubA->transform().localScale.x, 0.9f);

        ASSERT_TRUE(scene.Press("MenuCanvas/ClubSelectionPanel/LeftButton"));
        scene.world.Advance(0.5);
        EXPECT_EQ(state(), "Left");
        EXPECT_FALSE(club->leftBtn->activeSelf());
        EXPECT_TRUE(club->rightBtn->activeSelf());
        EXPECT_NEAR(clubA->transform().localScale.x, 1.0f, 1e-3) << "the left club in front";
        EXPECT_LT(clubB->transform().localScale.x, 0.9f);

        ASSERT_TRUE(scene.Press("MenuCanvas/ClubSelectionPanel/RightButton"));
        scene.world.Advance(0.5);
        EXPECT_EQ(state(), "Right");
        club->MoveRight();  // leave it on the other club: the next opening starts over
        scene.menu->OpenModeSelection();
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << (Log::Records().empty() ? "" : Log::Records().back().text);
}

TEST(AdPlacements, RequestNothingWithoutTheNetworkAndAgainOnEveryEnableWithIt) {
    MenuScene scene({}, /*networkUp=*/false);
    ASSERT_TRUE(scene.menu && AdService::instance);
    EXPECT_EQ(scene.Ads(AdKind::Banner), 0) << "the main panel opened without the network";
    EXPECT_EQ(scene.Ads(AdKind::SecondBanner), 0);
    scene.menu->OpenModeSelection();
    scene.menu->OpenMainMenu();
    EXPECT_EQ(scene.Ads(AdKind::Interstitial), 0);
    EXPECT_EQ(scene.Ads(AdKind::Banner), 0);

    Network::SetOverride(true);
    for (int i = 1; i <= 3; ++i) {
        scene.menu->OpenModeSelection();
        EXPECT_EQ(scene.Ads(AdKind::Interstitial), i);
        scene.menu->OpenMainMenu();
        EXPECT_EQ(scene.Ads(AdKind::Banner), i);
        EXPECT_EQ(scene.Ads(AdKind::SecondBanner), i);
    }
    // The small banner is asked for before the second one.
    std::vector<AdKind> banners;
    for (const AdRequest& r : AdService::instance->requests())
        if (r.kind != AdKind::Interstitial) banners.push_back(r.kind);
    ASSERT_EQ(banners.size(), 6u);
    for (size_t i = 0; i < banners.size(); i += 2) {
        EXPECT_EQ(banners[i], AdKind::Banner);
        EXPECT_EQ(banners[i + 1], AdKind::SecondBanner);
    }
    // Panels without a placement ask for nothing.
    const size_t before = AdService::instance->requests().size();
    scene.menu->OpenSettings();
    scene.menu->OpenClubSelection();
    scene.menu->OpenQuitPanel();
    EXPECT_EQ(AdService::instance->requests().size(), before);
}

TEST(AdPlacements, TheMainPanelAsksForTheBannersWhenTheMenuOpensWithTheNetwork) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && AdService::instance);
    EXPECT_EQ(scene.Ads(AdKind::Banner), 1);
    EXPECT_EQ(scene.Ads(AdKind::SecondBanner), 1);
    EXPECT_EQ(scene.Ads(AdKind::Interstitial), 0);
}

TEST(AdPlacements, WithoutAnAdServiceTheyRequestNothingAndDoNotFail) {
    HeadlessWorld world;
    Network::SetOverride(true);
    AdService::instance.Reset();
    GameObject* banner = world.CreateObject("Banner");
    banner->AddComponent<Show_Ad_Banner>();
    GameObject* inter = world.CreateObject("Inter");
    inter->AddComponent<Show_Ad_Interstitial>();
    banner->SetActive(false);
    banner->SetActive(true);
    inter->SetActive(false);
    inter->SetActive(true);
    world.Step();
    EXPECT_FALSE(AdService::instance);
    Network::SetOverride(std::nullopt);
}

TEST(AdPlacements, ShowInterBringsItsPanelBackOnlyAtTheFirstDisable) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->quitePanel && scene.menu->mainMenuPanel);
    auto* inter = scene.menu->quitePanel->GetComponent<ShowInter>();
    ASSERT_TRUE(inter);
    EXPECT_EQ(inter->Panel.Get(), scene.menu->mainMenuPanel.Get());

    scene.menu->OpenQuitPanel();
    EXPECT_EQ(scene.OpenPanels(), "quit");
    scene.menu->quitePanel->SetActive(false);
    EXPECT_EQ(scene.OpenPanels(), "main") << "brought back";
    EXPECT_FALSE(inter->Panel) << "and cleared";

    scene.menu->mainMenuPanel->SetActive(false);
    scene.menu->quitePanel->SetActive(true);
    scene.menu->quitePanel->SetActive(false);
    EXPECT_EQ(scene.OpenPanels(), "") << "only once";
}

TEST(AdPlacements, LeavingTheSceneWithTheQuitPanelOpenIsQuiet) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu);
    scene.menu->OpenQuitPanel();
    Log::Clear();
    // The quit panel is switched off as the scene goes; the panel it would bring back is gone first.
    ASSERT_TRUE(scene.scenes->LoadSceneNow("Gameplay").ok());
    scene.world.Step();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << (Log::Records().empty() ? "" : Log::Records().back().text);
}

// ---------------------------------------------------------------- layout on real screens

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
}

// Where the window draws the house ads' two banners (app/window/ad_overlay.cpp), which stay up
// once the main panel has asked for them.
std::vector<Rect> BannerStrips(float w, float h) {
    float bw = std::min(w * 0.5f, h * 1.2f), bh = std::max(24.0f, h * 0.075f);
    return {Rect{{(w - bw) * 0.5f, h - bh - h * 0.01f}, {(w + bw) * 0.5f, h - h * 0.01f}},
            Rect{{(w - bw) * 0.5f, h * 0.01f}, {(w + bw) * 0.5f, h * 0.01f + bh}}};
}

TEST(MainMenuLayout, EveryPanelFitsTheScreenWithRoomyButtonsReadableTextAndTheBannersClear) {
    const std::pair<float, float> screens[] = {{1280, 720}, {1280, 800}, {1920, 1080}};
    const char* panels[] = {"main", "mode", "club", "settings", "quit", "loading"};
    for (auto [w, h] : screens) {
        for (const char* which : panels) {
            SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)) + " " + which);
            MenuScene scene;
            ASSERT_TRUE(scene.menu);
            UISystem* ui = scene.world.GetSystem<UISystem>();
            ASSERT_TRUE(ui);
            ui->SetScreenSize(w, h);
            std::string name = which;
            if (name == "main") scene.menu->OpenMainMenu();
            if (name == "mode") scene.menu->OpenModeSelection();
            if (name == "club") scene.menu->OpenClubSelection();
            if (name == "settings") scene.menu->OpenSettings();
            if (name == "quit") scene.menu->OpenQuitPanel();
            if (name == "loading") scene.menu->StartGameplay();
            scene.world.Advance(1.0);  // entry animations done
            ui->Layout();
            const Rect screen{{0, 0}, {w, h}};
            const float scale = std::min(w / 1920, h / 1080);

            std::vector<std::pair<std::string, Rect>> buttons;
            for (Button* b : scene.world.FindObjectsOfType<Button>()) {
                if (!b->IsInteractable()) continue;
                auto* rt = b->GetComponent<RectTransform>();
                ASSERT_TRUE(rt && rt->laidOut()) << b->gameObject()->Path();
                const Rect r = rt->screenRect();
                const std::string path = b->gameObject()->Path();
                // Covered by the loading panel's canvas: not reachable, not checked.
                if (name == "loading" && path.rfind("LoadingCanvas", 0) != 0) continue;
                EXPECT_GE(r.height(), 48.0f) << path << " " << Describe(r);
                EXPECT_GE(r.width(), 48.0f) << path << " " << Describe(r);
                EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << path << " " << Describe(r);
                for (const Rect& banner : BannerStrips(w, h))
                    EXPECT_FALSE(Overlap(r, banner)) << path << " under a banner " << Describe(r);
                for (auto& [other, o] : buttons) EXPECT_FALSE(Overlap(r, o)) << path << " on " << other;
                buttons.emplace_back(path, r);
            }
            if (name != "loading") {
                EXPECT_GE(buttons.size(), 2u);
            }
            for (Text* t : scene.world.FindObjectsOfType<Text>()) {
                if (t->text.empty()) continue;
                const std::string path = t->gameObject()->Path();
                if (name == "loading" && path.rfind("LoadingCanvas", 0) != 0) continue;
                EXPECT_GE(t->fontSize * scale, 20.0f) << path;
                auto* rt = t->GetComponent<RectTransform>();
                ASSERT_TRUE(rt) << path;
                EXPECT_TRUE(screen.Contains(rt->screenRect().min) && screen.Contains(rt->screenRect().max))
                    << path << " " << Describe(rt->screenRect());
                // The banners keep clear of headers too (the coin badge sits in a corner).
                for (const Rect& banner : BannerStrips(w, h))
                    EXPECT_FALSE(Overlap(rt->screenRect(), banner)) << path << " under a banner";
            }
        }
    }
}

}  // namespace
}  // namespace vr::game
