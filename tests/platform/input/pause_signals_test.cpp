// The neutral signals a scene pauses on: the pause keys, a screen asking for the cursor, and the
// window's focus and minimising, as the router keeps them.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include "platform/input/input_router.h"
#include "platform/input/input_state.h"

namespace vr {
namespace {

TEST(PauseSignals, EscPAndStartAskForAPauseAndOtherKeysDoNot) {
    struct Case {
        const char* name;
        KeyCode key;  // kNoKey: the gamepad's Start instead
        bool pauses;
    };
    for (Case c : {Case{"Esc", SDL_SCANCODE_ESCAPE, true}, Case{"P", SDL_SCANCODE_P, true},
                   Case{"Start", kNoKey, true}, Case{"E", SDL_SCANCODE_E, false},
                   Case{"Space", SDL_SCANCODE_SPACE, false}}) {
        SCOPED_TRACE(c.name);
        InputState state;
        if (c.key == kNoKey)
            state.SetButton(GamepadButton::Start, true);
        else
            state.SetKey(c.key, true);
        EXPECT_EQ(state.PausePressed(), c.pauses);
        state.EndFrame();
        EXPECT_FALSE(state.PausePressed()) << "held, it asks only once";
    }
}

TEST(PauseSignals, ACursorWantedHoldsThePointerFreeAndItsEndGivesTheLookBackWithoutAClick) {
    struct Case {
        const char* name;
        bool escFirst;  // the menu was opened by the Esc that also let the pointer go
    };
    for (Case c : {Case{"opened by Esc", true}, Case{"opened otherwise", false}}) {
        SCOPED_TRACE(c.name);
        InputState state;
        InputRouter router(state, nullptr);
        router.SetCaptureWanted(true);
        ASSERT_TRUE(router.ShouldCapture());
        if (c.escFirst) router.Key(SDL_SCANCODE_ESCAPE, true);
        state.cursorWanted = true;
        router.SetCaptureWanted(true);
        EXPECT_FALSE(router.ShouldCapture());
        router.Key(SDL_SCANCODE_ESCAPE, false);
        router.Key(SDL_SCANCODE_ESCAPE, true);  // the Esc that closes the menu frees nothing more

        state.cursorWanted = false;
        router.SetCaptureWanted(true);
        EXPECT_TRUE(router.ShouldCapture());
    }
}

TEST(PauseSignals, WithoutAScreenAskingEscStillFreesThePointerUntilAClick) {
    InputState state;
    InputRouter router(state, nullptr);
    router.SetCaptureWanted(true);
    router.Key(SDL_SCANCODE_ESCAPE, true);
    router.SetCaptureWanted(true);
    EXPECT_FALSE(router.ShouldCapture());
    router.MouseButton(kMouseLeft, true, {10, 10});
    EXPECT_TRUE(router.ShouldCapture());
}

TEST(PauseSignals, LosingFocusLetsGoOfTheKeysAndAMinimisedWindowIsAwayWhateverItsFocus) {
    InputState state;
    InputRouter router(state, nullptr);
    EXPECT_FALSE(state.away());
    router.Key(SDL_SCANCODE_W, true);
    router.SetFocused(false);
    EXPECT_TRUE(state.away());
    EXPECT_FALSE(state.Down(SDL_SCANCODE_W));
    router.SetFocused(true);
    EXPECT_FALSE(state.away());

    router.SetMinimised(true);
    EXPECT_TRUE(state.away());
    router.SetFocused(true);
    EXPECT_TRUE(state.away());
    router.SetMinimised(false);
    EXPECT_FALSE(state.away());
}

}  // namespace
}  // namespace vr
