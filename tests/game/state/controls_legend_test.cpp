// The controls card of the first play on the real scene: when it shows, how it closes, that the
// closing is remembered, and that it names the keys the scene really binds.
#include "game/state/controls_legend.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "platform/input/key_binding.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/game/state/play_session.h"

namespace vr::game {
namespace {

using testing::PlaySession;

// Hidden objects too, which World::Find skips: `root` is active, `path` below it.
GameObject* Under(PlaySession& s, const char* root, const char* path) {
    // World::Find wants an active root, but the transform lookup below it also reaches
    // switched-off children. A missing root or child comes back as null, which the callers test
    // for.
    GameObject* top = s.scene.world.Find(root);
    Transform* t = top ? top->transform().Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The EXPECT on the object itself matters because a missing card also returns false: without it, a
// test that expects the card hidden would pass on a scene that has no card.
bool CardShown(PlaySession& s) {
    GameObject* card = Under(s, "HUD/ControlsLegend", "Card");
    EXPECT_TRUE(card);
    return card && card->activeSelf();
}

TEST(ControlsLegend, ShowsInPlayButNotDuringTheFlyInNorBehindThePauseMenu) {
    PlaySession s;
    // The fly-in is deliberately not skipped yet, so these frames run while the card has to hold
    // back.
    s.Frames(3);
    EXPECT_FALSE(CardShown(s)) << "the camera is still flying in";
    s.SkipFlyIn();
    EXPECT_TRUE(CardShown(s));
    // The first Esc pauses and the second resumes. The card has not been closed by the player at
    // this point, so hiding it behind the menu must not count as closing it.
    s.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(CardShown(s));
    s.Tap(SDL_SCANCODE_ESCAPE);
    s.Frame();
    EXPECT_TRUE(CardShown(s)) << "not closed yet, so it comes back";
}

// Each way of closing gets a session of its own. The ASSERT that the card shows at the start of a
// case also proves that the SeenKey written by the case before has not carried over.
TEST(ControlsLegend, ClosedByItsKeyOrItsButtonItStaysClosedAfterARestart) {
    struct Case {
        const char* name;
        std::function<void(PlaySession&)> close;
    };
    const Case cases[] = {
        {"Enter", [](PlaySession& s) { s.Tap(SDL_SCANCODE_RETURN); }},
        {"close button",
         [](PlaySession& s) {
             GameObject* button = s.scene.world.Find("HUD/ControlsLegend/Card/CloseButton");
             ASSERT_TRUE(button);
             // Press reports whether the button took the press, so a button that is there but
             // cannot be pressed fails here and not later at the card.
             EXPECT_TRUE(button->GetComponent<Button>()->Press());
             s.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaySession s;
        s.SkipFlyIn();
        ASSERT_TRUE(CardShown(s));
        c.close(s);
        s.Frame();
        EXPECT_FALSE(CardShown(s));
        // The fallback of 0 differs from the expected 1, so a key that was not written fails the
        // check.
        EXPECT_EQ(PlayerPrefs::GetInt(ControlsLegend::SeenKey, 0), 1);

        s.gameplay().RestartGame();
        // RestartGame loads the scene only after kLoadingTime has passed; the extra 0.1 s carries
        // the world beyond that moment.
        s.scene.world.Advance(GameplayManager::kLoadingTime + 0.1);
        // The reloaded scene flies in again. Without this skip the card would be hidden by the
        // fly-in, and the last check would pass for the wrong reason.
        s.SkipFlyIn();
        ASSERT_TRUE(s.scene.world.Find("Player")) << "the new scene is in play";
        EXPECT_FALSE(CardShown(s));
    }
}

TEST(ControlsLegend, AStoreThatRemembersItFromAnEarlierRunNeverShowsIt) {
    // The function given to the session leaves the key in the store as an earlier run would have
    // done, so the card is not closed by any input here.
    PlaySession s([] { PlayerPrefs::SetInt(ControlsLegend::SeenKey, 1); });
    s.SkipFlyIn();
    // Two more frames give a card that comes up late the chance to show itself and fail the test.
    s.Frames(2);
    EXPECT_FALSE(CardShown(s));
}

TEST(ControlsLegend, StaysAwayOnATouchScreen) {
    PlaySession s;
    // Set before the fly-in is skipped, so the card already finds a touch screen at its first
    // chance to show.
    s.input.touchSeen = true;
    s.SkipFlyIn();
    EXPECT_FALSE(CardShown(s));
    EXPECT_EQ(PlayerPrefs::GetInt(ControlsLegend::SeenKey, 0), 0) << "a keyboard later still gets it once";
}

// The card's two columns, row by row: action -> keys.
std::map<std::string, std::string> Rows(PlaySession& s) {
    std::map<std::string, std::string> rows;
    GameObject* actions = Under(s, "HUD/ControlsLegend", "Card/Actions");
    GameObject* keys = Under(s, "HUD/ControlsLegend", "Card/Keys");
    // A missing column gives an empty map, and the callers then fail on the rows they look for.
    if (!actions || !keys) return rows;
    // Each column is one text with a line per row, and the two are paired by line number. Reading
    // stops at the end of the shorter column, so a line without a partner is dropped.
    std::istringstream a(actions->GetComponent<Text>()->text), k(keys->GetComponent<Text>()->text);
    std::string action, key;
    while (std::getline(a, action) && std::getline(k, key)) rows[action] = key;
    return rows;
}

TEST(ControlsLegend, NamesTheKeysTheSceneBinds) {
    PlaySession s;
    s.SkipFlyIn();
    std::map<std::string, std::string> rows = Rows(s);
    // The label of a row on the card, and the path of the button that carries the binding for it.
    const std::pair<const char*, const char*> bound[] = {
        {"Pick", "PickButton"},
        {"Use", "UseButton"},
        {"Throw", "ThrowButton"},
        {"Punch", "PunchButton"},
        {"Approve", "ApproveOrRejectPanel/ApproveButton"},
        {"Reject", "ApproveOrRejectPanel/RejectButton"},
    };
    for (auto [action, path] : bound) {
        SCOPED_TRACE(action);
        GameObject* button = Under(s, "Controls", path);
        // The buttons are spread over two roots. Under gives null when the path is not below the
        // first one, and the second is tried then.
        if (!button) button = Under(s, "VerdictControls", path);
        ASSERT_TRUE(button) << path;
        KeyBinding* binding = button->GetComponent<KeyBinding>();
        ASSERT_TRUE(binding);
        ASSERT_TRUE(rows.count(action));
        std::string label = binding->KeyLabel();
        ASSERT_FALSE(label.empty());
        // A row may name more than the button's own key, so just the first label.size() characters
        // are compared: a label of one letter is held against one letter of the row. An empty
        // label would match any row, which the ASSERT before this rules out.
        EXPECT_EQ(rows[action].substr(0, label.size()), label) << rows[action];
    }
    // The pause row names the keys the pause listens to.
    ASSERT_TRUE(rows.count("Pause"));
    EXPECT_EQ(rows["Pause"], "P / Esc");
    EXPECT_EQ(rows["Move"], "W A S D");
    // One key of the pause row is used to pause and the other to resume, so both are proved to
    // work and not just to be printed.
    s.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(s.Paused());
    s.Tap(SDL_SCANCODE_P);
    EXPECT_FALSE(s.Paused());
}

TEST(ControlsLegend, AfterARebindTheCardNamesTheNewKey) {
    PlaySession s;
    // A reference to the map the running game reads, so a rebind here takes effect without going
    // through the controls panel.
    ActionMap& keys = s.input.actions;
    ASSERT_TRUE(keys.Rebind("Pick", SDL_SCANCODE_G).ok);
    // The movement row is put together from four actions. MoveLeft is its second letter, so "W A S
    // D" becomes "W Z S D" and the other three stay.
    ASSERT_TRUE(keys.Rebind("MoveLeft", SDL_SCANCODE_Z).ok);
    s.SkipFlyIn();
    std::map<std::string, std::string> rows = Rows(s);
    EXPECT_EQ(rows["Pick"], "G");
    EXPECT_EQ(rows["Move"], "W Z S D");
    // And again while the card is up.
    ASSERT_TRUE(keys.Rebind("Approve", SDL_SCANCODE_U).ok);
    // The card is already up, so it needs a frame to notice the change and write its text again.
    s.Frame();
    EXPECT_EQ(Rows(s)["Approve"], "U");
}

TEST(ControlsLegend, WhateverReplacesTheKeysWhileTheCardIsUpTheCardFollows) {
    struct Case {
        const char* what;
        std::function<void(ActionMap& keys, const ActionMap& before)> change;
    };
    const Case cases[] = {
        {"back to the defaults", [](ActionMap& keys, const ActionMap&) { keys.ResetToDefaults(); }},
        // A copy taken before the rebind is older than the map it replaces, not newer.
        {"an earlier copy put back", [](ActionMap& keys, const ActionMap& before) { keys = before; }},
        // Another map with as many changes behind it as the one it replaces.
        {"another map put in",
         [](ActionMap& keys, const ActionMap& before) {
             // Built from the copy taken before the rebind plus one change, while the live map is
             // that same copy plus one other change. A card that compared only the number of
             // changes would see no difference and keep showing G.
             ActionMap other = before;
             ASSERT_TRUE(other.Rebind("Pick", SDL_SCANCODE_K).ok);
             keys = other;
         }},
        {"read back from a store",
         [](ActionMap& keys, const ActionMap&) {
             // The store holds this single key, so the map is filled from it and not from the
             // preferences of the session.
             PrefsStore store;
             store.SetInt(std::string(ActionMap::kPrefsPrefix) + "Pick", SDL_SCANCODE_J);
             EXPECT_TRUE(keys.LoadFrom(store).empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaySession s;
        ActionMap& keys = s.input.actions;
        // Must be a copy and must come before the rebind: a reference would follow the live map to
        // G and leave nothing earlier to put back.
        const ActionMap before = keys;
        ASSERT_TRUE(keys.Rebind("Pick", SDL_SCANCODE_G).ok);
        s.SkipFlyIn();
        ASSERT_EQ(Rows(s)["Pick"], "G");
        c.change(keys, before);
        s.Frame();
        std::map<std::string, std::string> want;
        // The expected rows are worked out afresh from the live map, so the comparison covers the
        // whole card and not only the Pick row.
        for (const auto& [action, key] : ControlsLegend::Rows(keys)) want[action] = key;
        EXPECT_EQ(Rows(s), want);
        // The comparison above would also hold if the change had done nothing. Pick having left G
        // proves that the map was really replaced, for instance by K in the third case and J in
        // the fourth.
        EXPECT_NE(Rows(s)["Pick"], "G");
    }
}

}  // namespace
}  // namespace vr::game
