// The controls panel on the real scene: a row per action, REBIND taking the next key, keys in use
// refused by name, Esc cancelling without leaving the pause menu, and the keys kept across runs.
#include "game/state/controls_panel.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/world/game_world.h"
#include "game/state/game_actions.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_system.h"
#include "platform/ui/button.h"
#include "tests/game/state/play_session.h"

namespace vr::game {
namespace {

using testing::PlaySession;

// The panel sits inactive at the root of the scene until the settings open it.
GameObject* PanelObject(PlaySession& s) {
    // World::Find skips inactive objects, so the whole object list is walked. Requiring no parent
    // keeps out an object of the same name deeper in the scene, and the IsAlive test keeps out
    // destroyed ones.
    for (auto& o : s.scene.world.Objects())
        if (o->IsAlive() && o->name == "ControlsPanel" && !o->transform().parent()) return o.get();
    return nullptr;
}

// Each test starts with the game paused and the panel open, with the keys already in the panel's
// hands.
class ControlsPanelTest : public ::testing::Test {
protected:
    ControlsPanelTest() {
        s.SkipFlyIn();
        s.Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_TRUE(s.Paused());
        object = PanelObject(s);
        EXPECT_TRUE(object);
        // A constructor cannot use the ASSERT macros, which return from the function, so a missing
        // object leaves panel null and the tests check it on their first line.
        if (!object) return;
        EXPECT_FALSE(object->activeSelf());
        // Opened by switching the object on directly, not by way of the settings screen; the frame
        // after it lets the panel start up before a test touches it.
        object->SetActive(true);
        s.Frame();
        panel = object->GetComponent<ControlsPanel>();
    }
    Button* ButtonAt(const std::string& path) {
        Transform* t = object ? object->transform().Find(path) : nullptr;
        return t ? t->gameObject()->GetComponent<Button>() : nullptr;
    }
    // An ASSERT that fails in here ends this helper but not the test that called it, so the test
    // goes on with the panel not listening.
    void PressRebind(const char* action) {
        Button* b = ButtonAt(std::string("Card/Rows/") + action + "/Rebind");
        ASSERT_TRUE(b) << action;
        ASSERT_TRUE(b->Press());
        s.Frame();
    }
    std::string Message() {
        Transform* t = object->transform().Find("Card/Message");
        // The marker tells a missing message object from a message that is empty.
        return t ? t->gameObject()->GetComponent<Text>()->text : "<none>";
    }

    // The object and panel pointers below point into the world of this session and are good only
    // as long as it lives.
    PlaySession s;
    GameObject* object = nullptr;
    ControlsPanel* panel = nullptr;
};

TEST_F(ControlsPanelTest, EveryDeclaredActionHasARowShowingItsKeys) {
    ASSERT_TRUE(panel);
    // The loop runs over the declared actions, so an action added to the map without a row on the
    // panel fails here.
    for (const ActionMap::Action& a : s.input.actions.actions()) {
        SCOPED_TRACE(a.decl.id);
        EXPECT_TRUE(ButtonAt("Card/Rows/" + a.decl.id + "/Rebind"));
        EXPECT_EQ(panel->KeysShown(a.decl.id), s.input.actions.KeysLabel(a.decl.id));
    }
    // Use answers to a key and a mouse button, and its row has to name both.
    EXPECT_EQ(panel->KeysShown("Use"), "F / LMB");
}

TEST_F(ControlsPanelTest, AKeyInUseIsRefusedByNameAndTheNextFreeOneIsTaken) {
    ASSERT_TRUE(panel);
    PressRebind("Pick");
    EXPECT_EQ(panel->listening(), "Pick");
    EXPECT_EQ(panel->KeysShown("Pick"), "...");

    // Q belongs to Throw, so the panel must name that owner, keep listening and leave Pick on E.
    s.Tap(SDL_SCANCODE_Q);
    EXPECT_EQ(Message(), "Q is already used for Throw");
    EXPECT_EQ(panel->listening(), "Pick") << "still listening for another key";
    EXPECT_EQ(s.input.actions.KeyOf("Pick"), SDL_SCANCODE_E);
    // P is the harder case: it is refused as a new key and must also not reach the pause menu,
    // where it would resume the game.
    s.Tap(SDL_SCANCODE_P);
    EXPECT_EQ(Message(), "P is already used for Pause");
    EXPECT_TRUE(s.Paused()) << "the refused pause key did not resume the game";

    s.Tap(SDL_SCANCODE_G);
    EXPECT_EQ(panel->listening(), "");
    EXPECT_EQ(panel->KeysShown("Pick"), "G");
    EXPECT_EQ(s.input.actions.KeyOf("Pick"), SDL_SCANCODE_G);
    // The fallback of -1 is no key code, so a preference that was not written cannot pass for one.
    EXPECT_EQ(PlayerPrefs::GetInt("Controls.Pick", -1), SDL_SCANCODE_G) << "written at once";

    // The key now free is there for another action.
    PressRebind("Throw");
    // E was Pick's key until the move to G; before that it would have been refused just as Q was.
    s.Tap(SDL_SCANCODE_E);
    EXPECT_EQ(panel->KeysShown("Throw"), "E");
}

// Three presses of the same key undo one layer each: the rebind, then the panel, then the pause.
// One press must not fall through to the next layer.
TEST_F(ControlsPanelTest, EscCancelsTheRebindThenClosesThePanelAndOnlyThenResumes) {
    ASSERT_TRUE(panel);
    PressRebind("Jump");
    s.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(panel->listening(), "");
    EXPECT_EQ(panel->KeysShown("Jump"), "Space");
    EXPECT_TRUE(object->activeSelf());
    EXPECT_TRUE(s.Paused());

    s.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(s.Paused()) << "the Esc that closed the panel is not also a resume";
    // While this flag is set the panel owns the keyboard. Were it left on after closing, the next
    // Esc would not reach the pause menu.
    EXPECT_FALSE(s.input.keysTaken) << "the keys are given back";
    s.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(s.Paused());
}

TEST_F(ControlsPanelTest, WhileOpenTheKeysReachNothingBehindIt) {
    ASSERT_TRUE(panel);
    s.Tap(SDL_SCANCODE_P);
    EXPECT_TRUE(s.Paused()) << "P is a pause key, but the panel holds the keys";
    // Leaving by the button has to give the keys back as Esc does, which the P after it shows by
    // resuming the game.
    ButtonAt("Card/BackButton")->Press();
    s.Frame();
    EXPECT_FALSE(object->activeSelf());
    s.Tap(SDL_SCANCODE_P);
    EXPECT_FALSE(s.Paused());
}

TEST_F(ControlsPanelTest, DefaultsPutEveryKeyBack) {
    ASSERT_TRUE(panel);
    PressRebind("Approve");
    s.Tap(SDL_SCANCODE_U);
    ASSERT_EQ(panel->KeysShown("Approve"), "U");
    ButtonAt("Card/DefaultsButton")->Press();
    s.Frame();
    EXPECT_EQ(panel->KeysShown("Approve"), "Y");
    // Going back to the defaults removes the stored key instead of storing the code of Y.
    EXPECT_FALSE(PlayerPrefs::HasKey("Controls.Approve"));
}

// Worlds on a preference file, as two runs of the game are.
class ControlsOnDisk : public ::testing::Test {
protected:
    ControlsOnDisk() {
        // The process id keeps test runs that go on at the same time out of each other's folder,
        // and the removal clears what a run with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("vr_controls_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // The tests count warnings, so messages logged by earlier tests have to go first.
        Log::Clear();
    }
    ~ControlsOnDisk() override { std::filesystem::remove_all(dir); }
    // Both worlds of a test are given the same folder, which is the one thing that passes from the
    // first to the second.
    WorldOptions Options() const { return {1, dir.string()}; }

    std::filesystem::path dir;
};

TEST_F(ControlsOnDisk, ARebindSurvivesARestart) {
    {
        // The inner scope ends this world before the second one is made, as leaving the game does
        // before it is started again.
        GameWorld first(Options());
        ASSERT_TRUE(InputSystem::StateOf(first)->actions.Rebind("Reject", SDL_SCANCODE_M).ok);
        // Rebind changes the map in memory; this call is what hands the new key to the
        // preferences.
        SaveControls(first);
    }
    GameWorld second(Options());
    EXPECT_EQ(InputSystem::StateOf(second)->actions.KeyOf("Reject"), SDL_SCANCODE_M);
    // An action that was not rebound keeps its default, so loading the saved keys has not
    // disturbed the others.
    EXPECT_EQ(InputSystem::StateOf(second)->actions.KeyOf("Approve"), SDL_SCANCODE_Y);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(ControlsOnDisk, ADamagedStoredKeyFallsBackToItsDefaultWithAWarning) {
    std::filesystem::create_directories(dir);
    {
        GameWorld first(Options());
        // 70000 lies beyond the range of SDL scancodes, so it cannot be a key. The good value
        // stored next to it shows that one damaged entry does not cost the player the others.
        PlayerPrefs::SetInt("Controls.Pick", 70000);
        PlayerPrefs::SetInt("Controls.Use", SDL_SCANCODE_K);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    // Drops what the first world logged, so the single warning counted below comes from the second
    // world reading the file.
    Log::Clear();
    GameWorld second(Options());
    const ActionMap& keys = InputSystem::StateOf(second)->actions;
    EXPECT_EQ(keys.KeyOf("Pick"), SDL_SCANCODE_E);
    EXPECT_EQ(keys.KeyOf("Use"), SDL_SCANCODE_K);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    bool named = false;
    for (const LogRecord& r : Log::Records())
        named = named || (r.level == LogLevel::Warning && r.text.find("Controls.Pick") != std::string::npos);
    EXPECT_TRUE(named) << "the warning names the damaged value";
}

}  // namespace
}  // namespace vr::game
