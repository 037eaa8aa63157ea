// Scripted clicks and taps meet the click taker (the house-ad overlay in the window) before the
// game; what it takes never reaches the game, what it leaves goes on as before.
#include "app/script_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/input_router.h"
#include "platform/input/input_state.h"

namespace vr::app {
namespace {

struct Played {
    std::vector<Vec2> offered;
    bool mousePressed = false;
    bool touched = false;
};

// Plays `script` up to 1 s on a captured pointer; the taker takes what lands left of x = 200.
Played Play(const char* script, bool withTaker) {
    ScriptParse parsed = ParseScript(script, "ads.txt");
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    ScriptPlayer player(parsed.commands);
    Played out;
    if (withTaker)
        player.clickTaker = [&out](Vec2 p) {
            out.offered.push_back(p);
            return p.x < 200;
        };
    InputState state;
    state.pointerCaptured = true;  // in play, a mouse click is a key
    InputRouter router(state, nullptr);
    player.Apply(1.0, router, {1280, 720});
    out.mousePressed = state.Pressed(kMouseLeft);
    out.touched = state.touchSeen;
    return out;
}

TEST(ScriptPlayerClicks, WhatTheTakerTakesNeverReachesTheGame) {
    struct Case {
        const char* name;
        const char* script;
        bool reachesGame;
        Vec2 offeredAt;
    } cases[] = {
        {"click on the card's button", "1 click 150 40\n", false, {150, 40}},
        {"click elsewhere", "1 click 900 400\n", true, {900, 400}},
        {"left button at the centre", "1 key MouseLeft press\n", true, {640, 360}},
        {"left button after moving onto the button",
         "0.5 mouse move -500 -320\n1 key MouseLeft press\n",
         false,
         {140, 40}},
        {"tap on the button", "1 tap 0.1 0.1\n", false, {128, 72}},
        {"tap elsewhere", "1 tap 0.75 0.5\n", true, {960, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played p = Play(c.script, true);
        ASSERT_EQ(p.offered.size(), 1u);
        EXPECT_FLOAT_EQ(p.offered[0].x, c.offeredAt.x);
        EXPECT_FLOAT_EQ(p.offered[0].y, c.offeredAt.y);
        EXPECT_EQ(p.mousePressed || p.touched, c.reachesGame);
    }
}

TEST(ScriptPlayerClicks, TheRightButtonAndKeysAreNeverOffered) {
    Played p = Play("1 key MouseRight press\n1 key E press\n", true);
    EXPECT_TRUE(p.offered.empty());
}

TEST(ScriptPlayerClicks, WithoutATakerEveryClickReachesTheGame) {
    EXPECT_TRUE(Play("1 click 150 40\n", false).mousePressed);
    EXPECT_TRUE(Play("1 tap 0.1 0.1\n", false).touched);
}

}  // namespace
}  // namespace vr::app
