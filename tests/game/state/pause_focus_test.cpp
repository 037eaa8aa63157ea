// Pausing as a player expects on the real scene: the pause keys open and close the menu and hand
// the pointer over both ways; leaving the window pauses and mutes; no pause asks for an ad.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/ui/button.h"
#include "tests/game/state/play_session.h"

namespace vr::game {
namespace {

using testing::PlaySession;

// One way to open or close the menu; the name only labels the failure trace, so any two ways can
// be paired in a case.
struct Way {
    std::string name;
    std::function<void(PlaySession&)> act;
};

Way KeyWay(const char* name, KeyCode key) {
    // Tap sends press and release before a single frame, so the key is already up when the world
    // steps and the press must still count.
    return {name, [key](PlaySession& s) { s.Tap(key); }};
}

Way StartButton() {
    return {"Start", [](PlaySession& s) {
                // Set straight on the input state, not through the router. The button is held for
                // one whole frame and released after it, so the next frame sees it up and a second
                // Start is a new press.
                s.input.SetButton(GamepadButton::Start, true);
                s.Frame();
                s.input.SetButton(GamepadButton::Start, false);
            }};
}

Way ClickOn(const char* name, const char* path) {
    return {name, [path](PlaySession& s) {
                GameObject* host = s.scene.world.Find(path);
                // A failed ASSERT leaves only this lambda, not the test that called it; the case
                // then runs on with the failure recorded.
                ASSERT_TRUE(host) << path;
                EXPECT_TRUE(host->GetComponent<Button>()->Press());
                s.Frame();
            }};
}

TEST(PauseKeys, EachWayInOpensTheMenuFreesThePointerAndEachWayOutTakesItBackWithoutAClick) {
    const Way esc = KeyWay("Esc", SDL_SCANCODE_ESCAPE), p = KeyWay("P", SDL_SCANCODE_P),
              start = StartButton();
    const Way resume = ClickOn("RESUME", "HUD/PausePanel/Card/ResumeButton");
    const Way hudPause = ClickOn("pause button", "HUD/PauseButton");
    struct Case {
        Way open, close;
    };
    for (const Case& c : {Case{esc, esc}, Case{p, p}, Case{start, start}, Case{esc, resume}, Case{p, esc},
                          Case{hudPause, esc}}) {
        SCOPED_TRACE(c.open.name + " then " + c.close.name);
        // A new session for each pair, so no pause or capture state carries over from the case
        // before.
        PlaySession s;
        s.SkipFlyIn();
        ASSERT_TRUE(s.input.pointerCaptured);

        c.open.act(s);
        EXPECT_TRUE(s.Paused());
        // Frame decides the capture before it steps the world, so a pause opened during a step
        // reaches the pointer only on the following frame. The same holds for the extra frame
        // after closing.
        s.Frame();
        EXPECT_FALSE(s.input.pointerCaptured);
        s.scene.world.Advance(1);
        EXPECT_TRUE(s.Paused()) << "the menu waits for the player";

        c.close.act(s);
        EXPECT_FALSE(s.Paused());
        s.Frame();
        EXPECT_TRUE(s.input.pointerCaptured) << "looking again needs no click";
        EXPECT_EQ(s.scene.Interstitials(), 0);
    }
}

TEST(PauseKeys, TheMenuDoesNotOpenOverTheLoadingPanel) {
    PlaySession s;
    s.SkipFlyIn();
    s.gameplay().RestartGame();
    // No frame runs between the restart and the key, so the very first frame afterwards already
    // has to refuse the menu.
    s.Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(s.Paused());
}

TEST(WindowFocus, LeavingPausesAndMutesComingBackUnmutesAndTheMenuStaysOpen) {
    PlaySession s;
    s.SkipFlyIn();
    AudioSystem& audio = AudioSystem::Of(s.scene.world);
    ASSERT_FALSE(audio.muted());

    s.router.SetFocused(false);
    // Two frames, so that a pause raised in the first step is known when the second frame decides
    // the capture.
    s.Frames(2);
    EXPECT_TRUE(s.Paused());
    EXPECT_TRUE(audio.muted());
    EXPECT_FALSE(s.input.pointerCaptured);

    s.router.SetFocused(true);
    s.Frames(2);
    EXPECT_FALSE(audio.muted());
    EXPECT_TRUE(s.Paused());
    EXPECT_FALSE(s.input.pointerCaptured) << "the pointer stays free until the player resumes";

    s.Tap(SDL_SCANCODE_ESCAPE);
    s.Frame();
    EXPECT_FALSE(s.Paused());
    EXPECT_TRUE(s.input.pointerCaptured);
    EXPECT_EQ(s.scene.Interstitials(), 0);
}

TEST(WindowFocus, AMinimisedWindowStaysPausedAndSilentUntilItIsRestored) {
    PlaySession s;
    s.SkipFlyIn();
    AudioSystem& audio = AudioSystem::Of(s.scene.world);
    // Both conditions are set here and lifted one at a time below: focus alone must not bring the
    // sound back while the window is still minimised.
    s.router.SetMinimised(true);
    s.router.SetFocused(false);
    s.Frame();
    s.scene.world.Advance(5);
    EXPECT_TRUE(s.Paused());
    EXPECT_TRUE(audio.muted());

    s.router.SetFocused(true);  // some desktops hand the focus back before the window is shown
    s.Frame();
    EXPECT_TRUE(audio.muted());

    s.router.SetMinimised(false);
    s.Frame();
    EXPECT_FALSE(audio.muted());
    EXPECT_TRUE(s.Paused());
}

TEST(WindowFocus, AMuteSetBeforeLeavingIsStillThereOnReturn) {
    PlaySession s;
    s.SkipFlyIn();
    AudioSystem& audio = AudioSystem::Of(s.scene.world);
    // Muted before the focus is lost, so the return has to restore the earlier state; simply
    // unmuting would fail here.
    audio.SetMuted(true);
    s.router.SetFocused(false);
    s.Frame();
    s.router.SetFocused(true);
    s.Frame();
    EXPECT_TRUE(audio.muted());
}

TEST(WindowFocus, LeavingTheSceneForTheMenuGivesTheCursorAndTheSoundBack) {
    PlaySession s;
    s.SkipFlyIn();
    s.router.SetFocused(false);
    s.Frame();
    // Checked first, so that the false expected at the end shows a real change.
    ASSERT_TRUE(s.input.cursorWanted);
    s.gameplay().GoingToMainMenu();
    // The window never regains focus in this test, so the cursor and the sound have to be given
    // back by the scene's going away. Once the instance is null, gameplay() must not be called, as
    // it dereferences it unchecked; Paused() tests it first.
    s.Frames(3);
    EXPECT_FALSE(GameplayManager::instance);
    EXPECT_FALSE(s.input.cursorWanted);
    EXPECT_FALSE(AudioSystem::Of(s.scene.world).muted());
}

}  // namespace
}  // namespace vr::game
