// The main menu's other pieces on the real menu scene, headless: the club carousel, the ad
// placements and the layout of every panel at the screen sizes we ship for.
#include "tests/game/menus/menu_scene.h"

namespace vr::game {
namespace {

using testing::MenuScene;

TEST(ClubSelection, OpensOnTheRightClubWithOnlyTheLeftArrowAndTheArrowsFlipIt) {
    MenuScene scene;
    ASSERT_TRUE(scene.menu && scene.menu->ClubSelectionPanel);
    auto* club = scene.menu->ClubSelectionPanel->GetComponent<ClubSelection>();
    ASSERT_TRUE(club && club->clubAnmiator && club->leftBtn && club->rightBtn);
    GameObject* clubA = scene.FindAny("MenuCanvas/ClubSelectionPanel/Carousel/ClubA");
    GameObject* clubB = scene.FindAny("MenuCanvas/ClubSelectionPanel/Carousel/ClubB");
    ASSERT_TRUE(clubA && clubB);
    // Asks the animator anew on each call, so every check sees the state after the latest Advance.
    auto state = [&] { return club->clubAnmiator->GetCurrentStateName(); };

    // The second round reuses the scene, so opening the panel must give the same start after it
    // has been used and closed, not just on first sight.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1));
        scene.menu->OpenClubSelection();
        scene.world.Advance(0.5);
        EXPECT_EQ(state(), "Right");
        EXPECT_TRUE(club->leftBtn->activeSelf());
        EXPECT_FALSE(club->rightBtn->activeSelf());
        // The scales are checked beside the state name, so a state that no longer moves the clubs
        // is caught as well. "Right" goes with ClubB at full size and ClubA below 0.9.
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
    // back() must not be called on an empty log, hence the test for empty in the failure message.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0) << (Log::Records().empty() ? "" : Log::Records().back().text);
}

// Opening the mode panel asks for an interstitial and opening the main panel asks for both
// banners. The test makes that round trip offline, then three times online.
TEST(AdPlacements, RequestNothingWithoutTheNetworkAndAgainOnEveryEnableWithIt) {
    MenuScene scene({}, /*networkUp=*/false);
    ASSERT_TRUE(scene.menu && AdService::instance);
    EXPECT_EQ(scene.Ads(AdKind::Banner), 0) << "the main panel opened without the network";
    EXPECT_EQ(scene.Ads(AdKind::SecondBanner), 0);
    scene.menu->OpenModeSelection();
    scene.menu->OpenMainMenu();
    EXPECT_EQ(scene.Ads(AdKind::Interstitial), 0);
    EXPECT_EQ(scene.Ads(AdKind::Banner), 0);

    // The network comes up while the scene is already running, so the placements have to look at
    // it on each enable. The counts then start from 1, which shows that requests skipped offline
    // are not made up later.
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
    // Each online round logs interstitial, banner, second banner. With the interstitials left out,
    // three rounds leave six entries in pairs.
    for (const AdRequest& r : AdService::instance->requests())
        if (r.kind != AdKind::Interstitial) banners.push_back(r.kind);
    // An assertion rather than an expectation, because the loop below reads i + 1 and an odd count
    // would run past the end.
    ASSERT_EQ(banners.size(), 6u);
    for (size_t i = 0; i < banners.size(); i += 2) {
        EXPECT_EQ(banners[i], AdKind::Banner);
        EXPECT_EQ(banners[i + 1], AdKind::SecondBanner);
    }
    // Panels without a placement ask for nothing.
    const size_t before = AdService::instance->requests().size();
    // The total is compared instead of one kind, so a request of any kind from these panels fails
    // the test.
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

// Built on a bare world because the menu scene brings an ad service of its own. The network is
// forced on, which leaves the missing service as the only reason for not asking.
TEST(AdPlacements, WithoutAnAdServiceTheyRequestNothingAndDoNotFail) {
    GameWorld world;
    Network::SetOverride(true);
    AdService::instance.Reset();
    GameObject* banner = world.CreateObject("Banner");
    banner->AddComponent<Show_Ad_Banner>();
    GameObject* inter = world.CreateObject("Inter");
    inter->AddComponent<Show_Ad_Interstitial>();
    // Requests are made on enable, so each object is switched off and on again to run that path
    // without a service.
    banner->SetActive(false);
    banner->SetActive(true);
    inter->SetActive(false);
    inter->SetActive(true);
    world.Step();
    EXPECT_FALSE(AdService::instance);
    // The override is static and outlives this world, so it has to be cleared by hand before other
    // tests run.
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
    // Switched off directly instead of through a menu operation, so only ShowInter can be what
    // reopens the main panel.
    scene.menu->quitePanel->SetActive(false);
    EXPECT_EQ(scene.OpenPanels(), "main") << "brought back";
    EXPECT_FALSE(inter->Panel) << "and cleared";

    // The main panel is closed by hand first. If the second disable still brought it back,
    // OpenPanels would give "main" instead of the empty string.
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

// Rectangles must overlap on both axes, and by more than half a pixel, so shared edges and
// rounding do not count. With a ending at x = 100, a b starting at 99.6 is clear (99.6 is not
// below 99.5), while one starting at 99 overlaps on that axis.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
}

// Where the window draws the house ads' two banners (app/window/ad_overlay.cpp), which stay up
// once the main panel has asked for them.
std::vector<Rect> BannerStrips(float w, float h) {
    // At 1280x720 a strip is min(640, 864) = 640 wide and max(24, 54) = 54 high. With the 7.2
    // margin the two cover y 7.2 to 61.2 and 658.8 to 712.8, both from x 320 to 960. The height
    // limits the width only on screens wider than 2.4 to 1.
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
            // A new scene for every size and panel, so no open panel or pending load carries over
            // from the previous case.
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
            // One second also stays well short of the five after which StartGameplay leaves the
            // scene, so the loading panel is still there to measure.
            scene.world.Advance(1.0);  // entry animations done
            ui->Layout();
            const Rect screen{{0, 0}, {w, h}};
            // Text sizes are authored for 1920x1080 and shrink with the tighter axis: 1280x800
            // gives min(0.667, 0.741) = 0.667.
            const float scale = std::min(w / 1920, h / 1080);

            // Holds the buttons already checked. Each new one is compared with those before it, so
            // every pair is tested once.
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
            // Without a minimum count, a panel whose buttons were not found would pass the loop
            // above with nothing checked.
            if (name != "loading") {
                EXPECT_GE(buttons.size(), 2u);
            }
            for (Text* t : scene.world.FindObjectsOfType<Text>()) {
                if (t->text.empty()) continue;
                const std::string path = t->gameObject()->Path();
                if (name == "loading" && path.rfind("LoadingCanvas", 0) != 0) continue;
                // At the two smaller screens the scale is about 0.667, so a font needs an authored
                // size of about 30 to reach 20 pixels.
                EXPECT_GE(t->fontSize * scale, 20.0f) << path;
                auto* rt = t->GetComponent<RectTransform>();
                ASSERT_TRUE(rt) << path;
                // Texts are not compared with the buttons, since a label normally lies on its own
                // button.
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
