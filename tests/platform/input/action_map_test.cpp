// The player's keys for named actions: rebinding without clashes, defaults, and keeping them in the
// preference file across runs, with damaged values falling back to the defaults.
#include "platform/input/action_map.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/log.h"
#include "platform/input/input_state.h"
#include "platform/prefs/prefs_store.h"

namespace vr {
namespace {

// The rig's own actions plus two of a game's, and a key kept for a card.
ActionMap TestMap() {
    // A new map already holds the rig's actions, such as Move forward, Pause and Jump, so only the
    // extra ones are declared here.
    ActionMap map;
    map.Declare({"Grab", "Grab", "E", "", ""});
    // F is the default key that a rebind moves; MouseLeft is a fixed second key that stays with
    // the action.
    map.Declare({"Hit", "Hit", "F", "MouseLeft", ""});
    // Belongs to no action, yet blocks rebinds; the text is what a refused rebind reports as the
    // holder.
    map.Reserve("Return", "closing a card");
    return map;
}

TEST(ActionMap, ARebindOntoAKeyInUseIsRefusedAndNamesItsHolder) {
    struct Case {
        const char* action;
        const char* key;
        bool ok;
        // Empty when no clash is involved, which includes an unknown action as well as a rebind
        // that succeeds.
        const char* heldBy;
    };
    const Case cases[] = {
        {"Grab", "F", false, "Hit"},
        {"Grab", "W", false, "Move forward"},
        {"Grab", "Up", false, "Move forward"},  // a fixed second key
        {"Grab", "Escape", false, "Pause"},
        {"Hit", "MouseLeft", false, "Hit"},  // its own fixed key: it would hold it twice
        {"Grab", "Return", false, "closing a card"},
        {"Grab", "E", true, ""},  // its own key: nothing to do
        {"Grab", "G", true, ""},
        {"Pause", "O", true, ""},
        {"Nobody", "G", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " -> " + c.key);
        // A fresh map for each case, so that an accepted rebind cannot change which keys are free
        // in the next.
        ActionMap map = TestMap();
        const KeyCode before = map.KeyOf(c.action);
        ActionMap::RebindResult r = map.Rebind(c.action, InputState::KeyFromName(c.key));
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.heldBy, c.heldBy);
        // A refused rebind must leave the action on the key it had.
        EXPECT_EQ(map.KeyOf(c.action), c.ok ? InputState::KeyFromName(c.key) : before);
    }
}

TEST(ActionMap, AKeyFreedByARebindCanBeTakenAndDefaultsComeBack) {
    ActionMap map = TestMap();
    ASSERT_TRUE(map.Rebind("Grab", SDL_SCANCODE_G).ok);
    EXPECT_TRUE(map.Rebind("Hit", SDL_SCANCODE_E).ok) << "E is free once Grab moved off it";
    // The move works both ways: Hit now owns E, so Grab cannot go back to its own default.
    EXPECT_FALSE(map.Rebind("Grab", SDL_SCANCODE_E).ok);
    // The label joins the movable key and the fixed one, with a short name for the mouse button.
    EXPECT_EQ(map.KeysLabel("Hit"), "E / LMB");
    map.ResetToDefaults();
    EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_E);
    EXPECT_EQ(map.KeyOf("Hit"), SDL_SCANCODE_F);
}

TEST(ActionMap, InputFollowsTheRebindAndHearsNothingWhileAScreenTakesTheKeys) {
    InputState in;
    in.actions = TestMap();
    ASSERT_TRUE(in.actions.Rebind("Grab", SDL_SCANCODE_G).ok);
    in.SetKey(SDL_SCANCODE_E, true);
    EXPECT_FALSE(in.ActionPressed("Grab")) << "the old key no longer grabs";
    in.SetKey(SDL_SCANCODE_G, true);
    in.SetKey(kMouseLeft, true);
    EXPECT_TRUE(in.ActionPressed("Grab"));
    EXPECT_TRUE(in.ActionPressed("Hit")) << "the fixed key still counts";
    in.keysTaken = true;
    // Only named actions fall silent while the keys are taken; raw presses stay readable below.
    EXPECT_FALSE(in.ActionPressed("Grab"));
    EXPECT_EQ(in.FirstPressed(), SDL_SCANCODE_E) << "the screen that took the keys still reads them";
    in.EndFrame();
    // No key was released, so this reports presses made during the frame, not keys still held
    // down.
    EXPECT_EQ(in.FirstPressed(), kNoKey);
}

// Gives each test an empty directory for the preference file and an empty log, since some tests
// count warnings.
class StoredKeys : public ::testing::Test {
protected:
    StoredKeys() {
        // The process id keeps test processes running side by side out of each other's files.
        // Leftovers under a reused id are removed first.
        dir = std::filesystem::temp_directory_path() / ("vr_action_map_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Log::Clear();
    }
    ~StoredKeys() override { std::filesystem::remove_all(dir); }
    std::filesystem::path file() const { return dir / PrefsStore::kFileName; }

    std::filesystem::path dir;
};

TEST_F(StoredKeys, AMovedKeySurvivesARestartAndDefaultsAreNotWritten) {
    {
        // The inner scope plays the first run: this store and map are gone before the second pair
        // reads the file.
        PrefsStore store;
        // The directory was just emptied, so loading a file that does not exist yet counts as
        // success.
        ASSERT_TRUE(store.Load(file()));
        ActionMap map = TestMap();
        // Grab has to leave E first, or the next rebind would be refused.
        ASSERT_TRUE(map.Rebind("Grab", SDL_SCANCODE_G).ok);
        ASSERT_TRUE(map.Rebind("Hit", SDL_SCANCODE_E).ok);
        map.SaveTo(store);
        ASSERT_TRUE(store.Save());
        // Jump was never moved, and an action at its default gets no entry.
        EXPECT_FALSE(store.HasKey("Controls.Jump"));
    }
    PrefsStore store;
    ASSERT_TRUE(store.Load(file()));
    ActionMap map = TestMap();
    EXPECT_TRUE(map.LoadFrom(store).empty());
    EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_G);
    EXPECT_EQ(map.KeyOf("Hit"), SDL_SCANCODE_E);
    EXPECT_EQ(map.KeyOf("Jump"), SDL_SCANCODE_SPACE);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);

    // Back to the defaults, the keys leave the file.
    map.ResetToDefaults();
    // Saving defaults also removes entries stored earlier, rather than just skipping them.
    map.SaveTo(store);
    EXPECT_FALSE(store.HasKey("Controls.Grab"));
}

// Applied one by one as plain rebinds, Grab to F would be refused because Hit holds F by default.
// Loading therefore has to judge the stored keys together.
TEST_F(StoredKeys, ASwapOfTwoKeysIsKeptAsStored) {
    PrefsStore store;
    store.SetInt("Controls.Grab", SDL_SCANCODE_F);
    store.SetInt("Controls.Hit", SDL_SCANCODE_E);
    ActionMap map = TestMap();
    EXPECT_TRUE(map.LoadFrom(store).empty());
    EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_F);
    EXPECT_EQ(map.KeyOf("Hit"), SDL_SCANCODE_E);
}

TEST_F(StoredKeys, ADamagedValueFallsBackToTheDefaultWithAWarning) {
    struct Case {
        const char* label;
        int stored;
    };
    const Case cases[] = {
        {"past the last key", 9999},
        {"negative", -3},
        {"a code with no key", 0},
        {"another action's fixed key", SDL_SCANCODE_ESCAPE},
        {"a reserved key", SDL_SCANCODE_RETURN},
        {"another action's key", SDL_SCANCODE_W},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The log is shared by the cases, so it is cleared for the count of one to hold in each.
        Log::Clear();
        PrefsStore store;
        store.SetInt("Controls.Grab", c.stored);
        store.SetInt("Controls.Hit", SDL_SCANCODE_H);  // a sound one next to it stays
        ActionMap map = TestMap();
        std::vector<std::string> warnings = map.LoadFrom(store);
        // One bad value gives one warning, both in the returned list and in the log, and the
        // message names the preference key so that the entry can be found.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Controls.Grab"), std::string::npos) << warnings[0];
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
        EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_E);
        EXPECT_EQ(map.KeyOf("Hit"), SDL_SCANCODE_H);
    }
}

TEST_F(StoredKeys, TwoActionsStoredOnOneKeyLeaveTheSecondAtItsDefault) {
    PrefsStore store;
    store.SetInt("Controls.Grab", SDL_SCANCODE_G);
    store.SetInt("Controls.Hit", SDL_SCANCODE_G);
    ActionMap map = TestMap();
    EXPECT_EQ(map.LoadFrom(store).size(), 1u);
    // Grab, declared first, keeps the contested key. Hit can return to F because nothing else has
    // taken it.
    EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_G);
    EXPECT_EQ(map.KeyOf("Hit"), SDL_SCANCODE_F);
}

TEST_F(StoredKeys, AStoredKeyOnAnActionLeftAtItsDefaultGivesWay) {
    // Jump is at Space by default; Grab stored there must go back to E.
    PrefsStore store;
    store.SetInt("Controls.Grab", SDL_SCANCODE_SPACE);
    store.SetInt("Controls.Hit", SDL_SCANCODE_H);
    ActionMap map = TestMap();
    // Only Grab is reported. Its way back is open, since Hit has moved to H and nobody holds E.
    EXPECT_EQ(map.LoadFrom(store).size(), 1u);
    EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_E);
    EXPECT_EQ(map.KeyOf("Hit"), SDL_SCANCODE_H);
    EXPECT_EQ(map.KeyOf("Jump"), SDL_SCANCODE_SPACE);
}

TEST_F(StoredKeys, WhenAFallBackHasNowhereToGoEveryKeyReturnsToItsDefault) {
    // Pause sits on E, so Grab, thrown off Space, cannot have E back.
    PrefsStore store;
    store.SetInt("Controls.Pause", SDL_SCANCODE_E);
    store.SetInt("Controls.Grab", SDL_SCANCODE_SPACE);
    ActionMap map = TestMap();
    // Grab's Space clashes with Jump, and its default E is held by Pause. The result is a full
    // reset, so Pause loses a stored key that was sound by itself.
    EXPECT_EQ(map.LoadFrom(store).size(), 2u);
    EXPECT_EQ(map.KeyOf("Pause"), SDL_SCANCODE_P);
    EXPECT_EQ(map.KeyOf("Grab"), SDL_SCANCODE_E);
    EXPECT_EQ(map.KeyOf("Jump"), SDL_SCANCODE_SPACE);
}

}  // namespace
}  // namespace vr
