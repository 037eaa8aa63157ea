// The settings card as the player meets it, in the main menu and in the pause panel: clicked where
// it is drawn at 1280x800, showing each value, changing it at once, and big enough to read and hit.
#include "game/settings/settings_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "game/menus/main_menu_controller.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/game/settings/settings_world.h"

namespace vr::game {
namespace {

using testing::DataDir;
using testing::SettingsOf;
using testing::StartGame;

// PressEachRow appends row names such as "/MusicVolume/Lower" to either card path, so the card in
// the menu and the one in the pause panel must name their rows alike.
constexpr const char* kMenuCard = "MenuCanvas/SettingsPanel/Options/SettingsCard";
// The tests read a failed Find on this path as "the pause settings are shut".
constexpr const char* kPauseHost = "HUD/PausePanel/Settings";
constexpr const char* kPauseCard = "HUD/PausePanel/Settings/SettingsCard";

// Stands in for the player's eyes and pointer. It keeps references to the world and its UISystem,
// so it must not outlive the world it was made for.
class Screen {
public:
    explicit Screen(World& world) : world_(world), ui_(*world.GetSystem<UISystem>()) {
        ui_.SetScreenSize(1280, 800);
    }

    // A click in the middle of the object as drawn: false when it is not there or something covers it.
    bool Click(const std::string& path) {
        GameObject* go = world_.Find(path);
        if (!go) {
            ADD_FAILURE() << path << " is not shown";
            return false;
        }
        // Positions may have changed since the last layout, for example when a panel was just
        // opened, so they are worked out again before the rectangle is read.
        ui_.Layout();
        const Rect r = go->GetComponent<RectTransform>()->screenRect();
        // Asking which button lies at the point before pressing separates a control that is
        // covered or off its place from one that is hit but does nothing.
        if (ui_.ButtonAt(r.center()) != go->GetComponent<Button>()) {
            ADD_FAILURE() << path << " cannot be clicked where it is drawn";
            return false;
        }
        const bool clicked = ui_.Click(r.center());
        // One frame runs after the press, so changes that wait for the next frame are in place
        // when the caller looks.
        world_.Step();
        return clicked;
    }
    // A missing object or text yields a message with the path instead of a null access, so the
    // caller's comparison fails and says where.
    std::string TextOf(const std::string& path) {
        GameObject* go = world_.Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Every text under `root` at least `minText` pixels tall, every button at least `minButton`.
    void ExpectReadableAndHittable(const std::string& root, float minText, float minButton, int atLeast) {
        GameObject* host = world_.Find(root);
        ASSERT_NE(host, nullptr) << root;
        ui_.Layout();
        Canvas* canvas = nullptr;
        // The walk starts at the host itself and goes up through its parents until it meets a
        // canvas, whose scale then applies to the texts below.
        for (Transform* t = &host->transform(); t && !canvas; t = t->parent())
            canvas = t->gameObject()->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        const float scale = ui_.ScaleOf(*canvas);
        int texts = 0, buttons = 0;
        for (Text* t : host->GetComponentsInChildren<Text>()) {
            ++texts;
            // Font sizes are in canvas units and need the scale to become pixels: size 16 at a
            // scale of 0.75 is 12 pixels and just meets a minimum of 12.
            EXPECT_GE(t->fontSize * scale, minText) << t->gameObject()->Path();
        }
        for (Button* b : host->GetComponentsInChildren<Button>()) {
            ++buttons;
            // screenRect is already in screen pixels, so no scale is applied here. Height is
            // measured, width is not.
            EXPECT_GE(b->gameObject()->GetComponent<RectTransform>()->screenRect().height(), minButton)
                << b->gameObject()->Path();
        }
        // Without these counts an empty panel would pass, since the loops above would have nothing
        // to check.
        EXPECT_GE(texts, atLeast);
        EXPECT_GE(buttons, atLeast);
    }

private:
    World& world_;
    UISystem& ui_;
};

// A press on a row's control, and what the row shows and the game does afterwards.
struct RowCase {
    const char* row;
    const char* control;  // "Lower", "Raise" or "Switch"
    const char* shows;
    // Asks the running game and not the panel, so a row that changes its label without changing
    // the setting fails.
    std::function<bool(World&)> applied;
};

// The expected values are one press away from the defaults, because PressEachRow resets before
// each row: music goes from 70 to 60, mouse sensitivity from 100 to 110. A changed default or step
// size has to be followed here. For the window, 800 lies between the heights 720 and 900, so Lower
// and Raise land on those.
std::vector<RowCase> RowCases() {
    return {
        {"MusicVolume", "Lower", "60%",
         [](World& w) { return AudioSystem::Of(w).groupVolume(AudioGroup::Music) == 0.6f; }},
        {"MasterVolume", "Lower", "90%", [](World& w) { return AudioSystem::Of(w).masterVolume() == 0.9f; }},
        {"VoiceVolume", "Raise", "100%",  // already at the top: stays
         [](World& w) { return AudioSystem::Of(w).groupVolume(AudioGroup::Voice) == 1.0f; }},
        {"MouseSensitivity", "Raise", "110%",
         [](World& w) { return SettingsOf(w).values().mouseSensitivity == 110; }},
        {"InvertY", "Switch", "ON", [](World& w) { return SettingsOf(w).values().invertY; }},
        {"ReduceMotion", "Switch", "ON", [](World& w) { return SettingsSystem::ReduceMotion(w); }},
        {"Captions", "Switch", "OFF", [](World& w) { return !SettingsOf(w).values().captions; }},
        {"Fullscreen", "Switch", "ON", [](World& w) { return SettingsOf(w).values().fullscreen; }},
        {"Vsync", "Switch", "OFF", [](World& w) { return !SettingsOf(w).values().vsync; }},
        // Nothing chosen yet: the steps start from the 1280x800 the game is drawn in.
        {"WindowSize", "Raise", "1600 x 900",
         [](World& w) { return SettingsOf(w).values().windowHeight == 900; }},
        {"WindowSize", "Lower", "1280 x 720",
         [](World& w) { return SettingsOf(w).values().windowHeight == 720; }},
    };
}

void PressEachRow(World& world, Screen& screen, const std::string& card) {
    for (const RowCase& c : RowCases()) {
        SCOPED_TRACE(std::string(c.row) + " " + c.control);
        // The reset makes each row independent of those before it; the two WindowSize rows, for
        // instance, both have to start with no size chosen.
        SettingsOf(world).ResetToDefaults();
        // The reset goes to the settings and not through the panel, so the panel is told to read
        // them again before its row is pressed.
        world.Find(card)->GetComponent<SettingsPanel>()->Refresh();
        const std::string row = card + "/" + c.row;
        // A switch carries its label inside itself, while a level shows its value beside its Lower
        // and Raise buttons.
        const std::string value = std::string(c.control) == "Switch" ? row + "/Switch/Value" : row + "/Value";
        EXPECT_TRUE(screen.Click(row + "/" + c.control));
        EXPECT_EQ(screen.TextOf(value), c.shows);
        EXPECT_TRUE(c.applied(world));
        if (std::string(c.control) == "Switch") {
            // The switch's colour says the same as its label.
            const SettingsPanel* panel = world.Find(card)->GetComponent<SettingsPanel>();
            const Color shown = world.Find(row + "/Switch")->GetComponent<Image>()->color;
            // The expected colour is read from the panel, so a new colour scheme needs no change
            // here.
            EXPECT_EQ(shown, std::string(c.shows) == "ON" ? panel->onColor : panel->offColor);
        }
    }
}

TEST(SettingsPanelInTheMenu, OpensFromSettingsAndEachControlChangesItsSettingAtOnce) {
    DataDir dir;
    auto world = StartGame(dir, "MainMenu");
    Screen screen(*world);
    ASSERT_TRUE(screen.Click("MenuCanvas/MainMenuPanel/SettingsButton"));
    world->Advance(0.5);  // the panel's pop-in
    EXPECT_EQ(screen.TextOf(std::string(kMenuCard) + "/MusicVolume/Value"), "70%");
    EXPECT_EQ(screen.TextOf(std::string(kMenuCard) + "/Captions/Switch/Value"), "ON");
    PressEachRow(*world, screen, kMenuCard);
    // The music switch beside the levels still silences the music, and leaves its level alone.
    const float level = AudioSystem::Of(*world).groupVolume(AudioGroup::Music);
    EXPECT_TRUE(screen.Click("MenuCanvas/SettingsPanel/Card/MusicRow/MusicSwitch"));
    EXPECT_FALSE(StaticPlayerPrefs::MusicEnabled());
    ASSERT_TRUE(MainMenuController::instance && MainMenuController::instance->bgSourceSource());
    EXPECT_FALSE(MainMenuController::instance->bgSourceSource()->isPlaying());
    // The switch stops the music source and does not set the group level to zero, so the player's
    // chosen level is still there when the music comes back.
    EXPECT_FLOAT_EQ(AudioSystem::Of(*world).groupVolume(AudioGroup::Music), level);
}

TEST(SettingsPanelInTheMenu, IsReadableAndEasyToHitAt1280x800) {
    DataDir dir;
    auto world = StartGame(dir, "MainMenu");
    Screen screen(*world);
    ASSERT_TRUE(screen.Click("MenuCanvas/MainMenuPanel/SettingsButton"));
    world->Advance(0.5);
    // At least 12 pixels for text and 48 for buttons, with 20 or more of each. The root is the
    // whole settings panel, so the music switch beside the card is measured as well.
    screen.ExpectReadableAndHittable("MenuCanvas/SettingsPanel", 12, 48, 20);
}

TEST(SettingsPanelInTheMenu, ControlsButtonOpensTheControlsPanelAndHidesWithoutOne) {
    for (bool withPanel : {false, true}) {
        SCOPED_TRACE(withPanel ? "with a controls panel" : "without one");
        DataDir dir;
        auto world = StartGame(dir, "MainMenu");
        // Removes a controls panel the scene may bring along, so both rounds start from the same
        // state and withPanel alone decides whether there is one.
        for (const auto& o : world->Objects())
            if (o->name == SettingsPanel::kControlsPanelName) world->Destroy(o.get());
        world->Step();
        GameObject* controls = nullptr;
        if (withPanel) {
            controls = world->CreateObject(SettingsPanel::kControlsPanelName);
            // Starts inactive, so that finding it active at the end can be put down to the click.
            controls->SetActive(false);
        }
        Screen screen(*world);
        ASSERT_TRUE(screen.Click("MenuCanvas/MainMenuPanel/SettingsButton"));
        world->Advance(0.5);
        GameObject* button = world->Find(std::string(kMenuCard) + "/ControlsButton");
        EXPECT_EQ(button != nullptr, withPanel);
        // With no controls panel the button is not shown, and there is nothing left to press.
        if (!withPanel) continue;
        EXPECT_TRUE(screen.Click(std::string(kMenuCard) + "/ControlsButton"));
        EXPECT_TRUE(controls->activeSelf());
    }
}

// Each test starts in a freshly paused game. The folder is declared before the world, so it is
// destroyed after it.
class SettingsPanelWhilePaused : public ::testing::Test {
protected:
    void SetUp() override {
        world = StartGame(dir, "Gameplay");
        ASSERT_TRUE(GameplayManager::instance);
        GameplayManager::instance->PauseGame();
        world->Advance(0.5);
    }
    DataDir dir;
    std::unique_ptr<GameWorld> world;
};

TEST_F(SettingsPanelWhilePaused, OpensFromThePausePanelAndBackReturnsToIt) {
    Screen screen(*world);
    ASSERT_TRUE(screen.Click("HUD/PausePanel/Card/SettingsButton"));
    ASSERT_NE(world->Find(kPauseHost), nullptr);
    PressEachRow(*world, screen, kPauseCard);
    EXPECT_TRUE(screen.Click(std::string(kPauseHost) + "/BackButton"));
    EXPECT_EQ(world->Find(kPauseHost), nullptr);
    // Back closes the settings alone; the game must not start running behind the pause panel.
    EXPECT_TRUE(GameplayManager::instance->IsPaused());
}

TEST_F(SettingsPanelWhilePaused, ResumingPutsItAwayWithThePausePanel) {
    Screen screen(*world);
    ASSERT_TRUE(screen.Click("HUD/PausePanel/Card/SettingsButton"));
    // Resumes with the settings still open and without going through Back, so the closing cannot
    // depend on that button.
    GameplayManager::instance->ResumeGame();
    world->Step();
    EXPECT_EQ(world->Find(kPauseHost), nullptr);
    EXPECT_FALSE(GameplayManager::instance->IsPaused());
}

// Goes one pause further than the test before it. Settings merely hidden along with the pause
// panel would look shut after resuming, yet come back with it here.
TEST_F(SettingsPanelWhilePaused, TheNextPauseOpensOnThePauseButtonsNotTheSettingsLeftOpen) {
    Screen screen(*world);
    ASSERT_TRUE(screen.Click("HUD/PausePanel/Card/SettingsButton"));
    world->Step();
    GameplayManager::instance->ResumeGame();
    world->Step();
    GameplayManager::instance->PauseGame();
    world->Step();
    EXPECT_TRUE(GameplayManager::instance->IsPaused());
    EXPECT_EQ(world->Find(kPauseHost), nullptr) << "the settings stay shut until asked for";
    EXPECT_NE(world->Find("HUD/PausePanel/Card/SettingsButton"), nullptr);
}

TEST_F(SettingsPanelWhilePaused, IsReadableAndEasyToHitAt1280x800) {
    Screen screen(*world);
    // The pause card is measured before its settings are opened, while its own buttons are the
    // ones on show; four texts and four buttons are enough for it.
    screen.ExpectReadableAndHittable("HUD/PausePanel/Card", 12, 48, 4);
    ASSERT_TRUE(screen.Click("HUD/PausePanel/Card/SettingsButton"));
    world->Advance(0.5);
    screen.ExpectReadableAndHittable(kPauseHost, 12, 48, 20);
}

}  // namespace
}  // namespace vr::game
