// The hands-selection screen on the real menu scene, and the chosen hands in the real gameplay
// scene: every model must still hold, use, throw and punch through the hands' clips and their events.
#include <gtest/gtest.h>

#include <string>

#include "game/menus/main_menu_controller.h"
#include "game/menus/player_selection.h"
#include "game/menus/player_skin_loader.h"
#include "game/state/static_player_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

// Opens the hands screen from the loaded main menu, works it through its buttons, and then checks
// the stored hand in the gameplay scene. HandsScreen does the menu part and finds models and
// widgets by path, where a hidden object is not found. The choice passes between the scenes only
// through the PlayerHandKey preference, which PlayerSkinLoader turns into one visible model.
// RestartWithHand therefore stores the key first and loads gameplay afterwards. The last tests
// pick up, use, throw and punch with each model.
constexpr int kModels = 4;
const char* kScreen = "HandsSelection";

// Starts each test with the screen open, the network reported as up and ads going to a recording
// backend. Components are registered before the scene load, and the backend is swapped after it,
// once AdService exists.
class HandsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Log::Clear();
        Network::SetOverride(true);
        scenes = SceneManager::Of(world);
        LoadResult loaded = scenes->LoadSceneNow("MainMenu");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        ASSERT_TRUE(AdService::instance);
        auto backend = std::make_unique<RecordingAdBackend>();
        AdService::instance->SetBackend(std::move(backend));
        world.Step();
        ASSERT_TRUE(MainMenuController::instance);
        ASSERT_FALSE(world.Find(kScreen)) << "closed until the menu opens it";
        MainMenuController::instance->OpenHandsSelection();
        world.Step();
        screen = PlayerSelection::instance.Get();
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->ModelCount(), kModels);
    }
    // The override is static and would otherwise carry over into the next test.
    void TearDown() override { Network::SetOverride(std::nullopt); }

    GameObject* Model(int i) {
        return world.Find(std::string(kScreen) + "/Stage/HandsModels/Hands_" + std::to_string(i));
    }
    // The index of the one model on show; -1 for none, -2 for more than one.
    int Shown() {
        // With models 0 and 2 both up, the value goes from -1 to 0 and then to -2, where it stays,
        // so a double display can never look like a valid index.
        int shown = -1;
        for (int i = 0; i < kModels; ++i)
            if (Model(i)) shown = shown == -1 ? i : -2;
        return shown;
    }
    GameObject* Ui(const std::string& path) {
        return world.Find(std::string(kScreen) + "/HandsCanvas/" + path);
    }
    // A failed assertion here leaves only this helper; the calling test goes on and its later
    // checks may fail too.
    void Press(const std::string& path) {
        GameObject* b = Ui(path);
        ASSERT_TRUE(b) << path;
        ASSERT_TRUE(b->GetComponent<Button>()->Press()) << path;
    }
    int Interstitials() const { return AdService::instance->Count(AdKind::Interstitial); }

    GameWorld world;
    SceneManager* scenes = nullptr;
    PlayerSelection* screen = nullptr;
};

TEST_F(HandsScreen, OpensOnHandZeroWithEveryHandOwnedAndOnlyTheSelectButton) {
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(screen->SelectedIndex(), 0);
    for (int i = 0; i < kModels; ++i)
        EXPECT_EQ(PlayerPrefs::GetInt(StaticPlayerPrefs::PlayerHandOwnedKey(i)), 1) << i;
    EXPECT_TRUE(Ui("SelectButton"));
    EXPECT_FALSE(Ui("BuyButton"));
    EXPECT_FALSE(Ui("VideoButton"));
    EXPECT_FALSE(Ui("LockedSprite"));
    EXPECT_FALSE(world.Find("MenuCanvas")) << "the menu's backdrop would hide the previews";
}

TEST_F(HandsScreen, ArrowsAndHandButtonsStepThroughTheModelsAndWrap) {
    struct Step {
        const char* button;
        int shown;
    };
    // Starting at 0, previous wraps to 3 and next wraps back to 0. The hand buttons jump straight
    // to their index, and the arrows go on from there: after Hand3, next gives 0, and after Hand2,
    // previous gives 1.
    const Step steps[] = {
        {"PreviousButton", 3}, {"NextButton", 0}, {"NextButton", 1},     {"Dots/Hand3", 3},
        {"NextButton", 0},     {"Dots/Hand2", 2}, {"PreviousButton", 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        Press(s.button);
        EXPECT_EQ(Shown(), s.shown);
        EXPECT_EQ(screen->SelectedIndex(), s.shown);
    }
    // Text arguments that are no model index change nothing.
    for (const char* bad : {"4", "-1", "two", ""}) {
        // The message must find its receiver even though the index is refused. The list has one
        // past the last model, a negative, a word and an empty text; model 1 from the last step
        // stays up.
        ASSERT_TRUE(world.Find(kScreen)->SendMessage("SelectCharacter", bad));
        EXPECT_EQ(Shown(), 1) << bad;
    }
    screen->SelectCharacter(2);
    EXPECT_EQ(Shown(), 2);
}

TEST_F(HandsScreen, SelectStoresThePickHidesTheHandsAndStartsTheGameWithThem) {
    Press("NextButton");
    Press("NextButton");
    Press("NextButton");
    Press("SelectButton");
    // The default of -1 tells a key that was never written from a stored hand 0.
    EXPECT_EQ(PlayerPrefs::GetInt(StaticPlayerPrefs::PlayerHandKey, -1), 3);
    EXPECT_FALSE(world.Find(std::string(kScreen) + "/Stage/HandsModels"));
    // The game starts about 5 s after the button: still the menu at 4.9 s, gameplay at 5.2 s.
    world.Advance(4.9);
    EXPECT_EQ(scenes->ActiveSceneName(), "MainMenu");
    world.Advance(0.3);
    ASSERT_EQ(scenes->ActiveSceneName(), "Gameplay");
    auto* loader = world.FindObjectOfType<PlayerSkinLoader>(true);
    ASSERT_TRUE(loader);
    ASSERT_TRUE(loader->Shown());
    EXPECT_EQ(loader->Shown(), loader->skins[3].Get());
}

TEST_F(HandsScreen, BackReloadsTheMenuClosed) {
    Press("BackButton");
    // The reload has not settled when the press returns, so a frame is run before looking at the
    // scene.
    world.Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(world.Find(kScreen));
    EXPECT_TRUE(world.Find("MenuCanvas"));
}

TEST_F(HandsScreen, FreeCoinsPayTwoHundredOnlyWithTheNetworkUp) {
    struct Case {
        bool network;
        int paid;
        int ads;
    };
    for (const Case c : {Case{true, 200, 1}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.network);
        // Each case starts again from 30 coins, so the result is 230 with the network up and 30
        // without it.
        StaticPlayerPrefs::SetPlayerCurrency(30);
        const int adsBefore = Interstitials();
        Network::SetOverride(c.network);
        Press("FreeCoinsButton");
        EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), 30 + c.paid) << "paid at once, ad or not";
        EXPECT_EQ(Interstitials() - adsBefore, c.ads);
        if (c.paid) {
            EXPECT_EQ(Ui("CoinBadge/CoinText")->GetComponent<Text>()->text, "230");
        }
    }
}

// Each model stays for about 0.7 s. The checks fall at 0.05, 0.75, 1.45 and 2.15 s for models 0 to
// 3, then at 2.75 s with the last still up and at 2.85 s with the cycle over.
TEST_F(HandsScreen, ShowAllShowsEachModelForAFewTenthsThenComesBackToHandZero) {
    // Starts from another hand, so that ending on hand zero is a real change and not just the
    // opening state.
    Press("Dots/Hand2");
    screen->ShowSkins();
    world.Advance(0.05);
    EXPECT_TRUE(Model(0));
    for (int i = 1; i < kModels; ++i) {
        world.Advance(0.7);
        EXPECT_TRUE(Model(i)) << i;
        EXPECT_FALSE(Model(i - 1)) << i;
    }
    world.Advance(0.6);  // 2.75 s in: the last model still up
    EXPECT_TRUE(Model(kModels - 1));
    world.Advance(0.1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(screen->SelectedIndex(), 0);
    // The cycle runs once per menu load.
    screen->ShowSkins();
    // One second into a running cycle model 1 would be up, so seeing hand zero shows that the
    // second call was ignored.
    world.Advance(1.0);
    EXPECT_EQ(Shown(), 0);
}

// Rectangles that touch, or share up to half a pixel through rounding, do not count as
// overlapping. With one ending at 100 and the next starting at 99.6 the answer is still false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
           b.min.y < a.max.y - 0.5f;
}

TEST_F(HandsScreen, FitsEveryScreenWithRoomyButtonsReadableTextAndTheBannerStripsClear) {
    UISystem* ui = world.GetSystem<UISystem>();
    ASSERT_TRUE(ui);
    for (auto [w, h] : {std::pair{1280.f, 720.f}, {1280.f, 800.f}, {1920.f, 1080.f}}) {
        SCOPED_TRACE(std::to_string(int(w)) + "x" + std::to_string(int(h)));
        ui->SetScreenSize(w, h);
        // Laid out by hand because no frame runs between changing the screen size and reading the
        // rectangles.
        ui->Layout();
        const Rect screenRect{{0, 0}, {w, h}};
        // The house ads' banners stay up from the main panel on: a centred strip at the top and bottom.
        const float bw = std::min(w * 0.5f, h * 1.2f), bh = std::max(24.0f, h * 0.075f);
        // At 1280x720 each strip is 640 wide and 54 high, from x 320 to 960. One covers y 7.2 to
        // 61.2 and the other 658.8 to 712.8.
        const Rect banners[] = {{{(w - bw) / 2, h - bh - h * 0.01f}, {(w + bw) / 2, h - h * 0.01f}},
                                {{(w - bw) / 2, h * 0.01f}, {(w + bw) / 2, h * 0.01f + bh}}};
        std::vector<std::pair<std::string, Rect>> seen;
        for (Button* b : world.Find(kScreen)->GetComponentsInChildren<Button>(false)) {
            const std::string path = b->gameObject()->Path();
            const Rect r = b->GetComponent<RectTransform>()->screenRect();
            EXPECT_GE(r.height(), 48.0f) << path;
            EXPECT_TRUE(screenRect.Contains(r.min) && screenRect.Contains(r.max)) << path;
            for (const Rect& banner : banners) EXPECT_FALSE(Overlap(r, banner)) << path;
            // Compares only with the buttons already visited, so each pair is tested once and no
            // button is tested against itself.
            for (auto& [other, o] : seen) EXPECT_FALSE(Overlap(r, o)) << path << " on " << other;
            seen.emplace_back(path, r);
        }
        // Without a lower limit the loop would also pass on a screen where the buttons were
        // missing.
        EXPECT_GE(seen.size(), 9u);
        // Font sizes are set for 1920x1080 and shrink by the tighter of the two ratios. At
        // 1280x720 that is 2/3, so a size of 30 is the smallest that still reaches 20 pixels.
        const float scale = std::min(w / 1920, h / 1080);
        for (Text* t : world.Find(kScreen)->GetComponentsInChildren<Text>(false)) {
            EXPECT_GE(t->fontSize * scale, 20.0f) << t->gameObject()->Path();
            const Rect r = t->GetComponent<RectTransform>()->screenRect();
            for (const Rect& banner : banners) EXPECT_FALSE(Overlap(r, banner)) << t->gameObject()->Path();
        }
    }
}

// Returns null for a missing loader or an index past the list, so callers assert before using it.
GameObject* Skin(testing::CustomerScene& scene, int i) {
    auto* loader = scene.world.FindObjectOfType<PlayerSkinLoader>(true);
    return loader && i >= 0 && i < int(loader->skins.size()) ? loader->skins[size_t(i)].Get() : nullptr;
}

// The scene helpers load the gameplay scene before a test can store anything: store the pick, then
// load the scene again and bring the rig up the way the helpers do.
void RestartWithHand(testing::ToolsScene& scene, int hand) {
    PlayerPrefs::SetInt(StaticPlayerPrefs::PlayerHandKey, hand);
    LoadResult loaded = SceneManager::Of(scene.world)->LoadSceneNow("Gameplay");
    ASSERT_TRUE(loaded.ok()) << loaded.message();
    // This flag is static and survives the scene load, so an item held before would still count as
    // picked up.
    Item::ItemPicked = false;
    // The load replaces the scene's objects, so the pointers kept in the helper are fetched again
    // here and below; the old ones must not be used after it.
    scene.manager = CustomerManager::instance.Get();
    scene.world.Step();
    ASSERT_TRUE(GameplayManager::instance);
    // The cutscene is stopped and the equipment enabled by hand, so the tests can pick up tools
    // without playing through the opening.
    GameplayManager::instance->StopCutscene();
    GameplayManager::instance->EnableEquipments();
    scene.world.Step();
    scene.detection = PlayerDetection::instance.Get();
    ASSERT_TRUE(scene.detection);
    scene.camera = scene.detection->cam.Get();
    scene.hands = scene.detection->FPSHandsAnimatorController.Get();
    ASSERT_TRUE(scene.hands);
    scene.animator = scene.hands->animator.Get();
    ASSERT_TRUE(scene.animator);
}

// The game's default differs from the menu's: with no stored pick gameplay shows hand one, while
// the selection screen opens on hand zero.
TEST(GameplayHands, WithNothingStoredShowHandOne) {
    testing::ToolsScene scene;
    for (int i = 0; i < kModels; ++i) {
        ASSERT_TRUE(Skin(scene, i)) << i;
        EXPECT_EQ(Skin(scene, i)->activeSelf(), i == 1) << i;
    }
}

TEST(GameplayHands, AStoredPickPastTheModelsShowsNoHands) {
    testing::ToolsScene scene;
    // kModels is 4 and the last index is 3, so this is the first value out of range. It is not
    // clamped to a valid hand.
    RestartWithHand(scene, kModels);
    for (int i = 0; i < kModels; ++i) EXPECT_FALSE(Skin(scene, i)->activeSelf()) << i;
}

class ChosenHands : public ::testing::TestWithParam<int> {};

// The steps build on each other in one scene: the first item must be back in its slot before the
// helmet is picked up, and the helmet thrown before the bare-hand punch.
TEST_P(ChosenHands, AreTheOnlyOnesShownAndStillHoldUseAndThrowThroughTheirClips) {
    const int hand = GetParam();
    testing::ToolsScene scene;
    RestartWithHand(scene, hand);
    GameObject* model = Skin(scene, hand);
    ASSERT_TRUE(model);
    for (int i = 0; i < kModels; ++i) EXPECT_EQ(Skin(scene, i)->activeSelf(), i == hand) << i;
    EXPECT_FALSE(Log::Contains("no child", LogLevel::Warning)) << "every track found its arm";
    GameObject* anchor = scene.detection->ItemPikPos.Get();
    ASSERT_TRUE(anchor);
    // The point that holds items must sit under the chosen model; under a hidden one the held item
    // would be hidden too.
    EXPECT_TRUE(anchor->transform().IsChildOf(&model->transform()));
    EXPECT_TRUE(anchor->activeInHierarchy()) << "held items show in the chosen hand";

    // Holding moves the chosen model's arm: the clips drive it, not a hidden one.
    GameObject* arm = model->transform().Find("RightArm")->gameObject();
    // Taken before anything is picked up, as the resting pose that both the hold and the punch are
    // measured against.
    const Vec3 rest = arm->transform().localPosition;
    Item* phones = scene.ItemOf("Headphone");
    ASSERT_TRUE(phones);
    scene.WaitForReport(QuestObjectiveType::UseItem, Features::Headphone);
    scene.PickAndFace("Headphone");
    EXPECT_EQ(phones->transform()->parent(), &anchor->transform());
    EXPECT_EQ(scene.HandsState(), "Hold");
    EXPECT_GT(glm::length(arm->transform().localPosition - rest), 1e-3f);

    // The use goes through the place clip's event.
    scene.detection->startUsingItem();
    scene.world.Advance(0.6);
    EXPECT_TRUE(scene.ReportArrived());
    // Waits for the used item to return to its slot, then half a second more, so that the hands
    // are free for the next pick.
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.AtSlot("Headphone"); }, 30));
    scene.world.Advance(0.5);

    // The throw lets go at the throw clip's event.
    Item* helmet = scene.ItemOf("Helmet");
    ASSERT_TRUE(helmet);
    scene.Pick("Helmet");
    ASSERT_EQ(helmet->transform()->parent(), &anchor->transform());
    scene.detection->ThrowBox();
    // The helmet is still on the anchor 0.2 s after the throw starts and off it at 0.6 s, so the
    // release comes during the clip and not with the call.
    scene.world.Advance(0.2);
    EXPECT_EQ(helmet->transform()->parent(), &anchor->transform()) << "still winding up";
    scene.world.Advance(0.4);
    EXPECT_NE(helmet->transform()->parent(), &anchor->transform()) << "let go";

    // A bare-hand punch reaches forward with the chosen arm and its clip's event ends it.
    scene.world.Advance(1.0);
    scene.detection->Punching();
    scene.world.Advance(0.2);
    EXPECT_EQ(scene.HandsState(), "Punching");
    // Local z must grow by more than 0.2, so a clip that only lifts or shakes the arm does not
    // pass as a punch.
    EXPECT_GT(arm->transform().localPosition.z, rest.z + 0.2f);
    scene.world.Advance(0.35);
    // By 0.55 s the clip's event has cleared the flag; left set, it would keep the hands punching.
    EXPECT_FALSE(scene.animator->GetBool("Punching"));
}

// Runs the test once per model and names the runs Hands_0 to Hands_3, so a failure tells which
// model broke.
INSTANTIATE_TEST_SUITE_P(EveryModel, ChosenHands, ::testing::Range(0, kModels),
                         [](const auto& p) { return "Hands_" + std::to_string(p.param); });

}  // namespace
}  // namespace vr::game
