// Scripted input lines: what each good line means and what each bad one is told.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "app/frame_clock.h"

namespace vr::app {
namespace {

using K = ScriptCommand::Kind;

TEST(InputScript, ReadsEveryCommandKind) {
    const std::string text =
        "# warm-up\n"
        "1.5 key W down\n"
        "\n"
        "2.0 key W up   # stop\n"
        "2.5 mouse move 40 -3.5\n"
        "3.0 click 960 540\n"
        "3.5 tap 0.5 0.25\n"
        "4 key e press\n"
        "4 key MouseLeft press\n";
    ScriptParse p = ParseScript(text, "walk.txt");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 7u);
    struct Want {
        double time;
        K kind;
        std::string key;
        float x, y;
        int line;
    } want[] = {{1.5, K::KeyDown, "W", 0, 0, 2},       {2.0, K::KeyUp, "W", 0, 0, 4},
                {2.5, K::MouseMove, "", 40, -3.5f, 5}, {3.0, K::Click, "", 960, 540, 6},
                {3.5, K::Tap, "", 0.5f, 0.25f, 7},     {4, K::KeyPress, "e", 0, 0, 8},
                {4, K::KeyPress, "MouseLeft", 0, 0, 9}};
    for (size_t i = 0; i < p.commands.size(); ++i) {
        const ScriptCommand& c = p.commands[i];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(c.time, want[i].time);
        EXPECT_EQ(c.kind, want[i].kind);
        EXPECT_EQ(c.key, want[i].key);
        EXPECT_FLOAT_EQ(c.x, want[i].x);
        EXPECT_FLOAT_EQ(c.y, want[i].y);
        EXPECT_EQ(c.line, want[i].line);
    }
}

TEST(InputScript, RefusesABadLineWithItsFileAndLine) {
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"soon key W down", "expected a time in seconds, got 'soon'"},
        {"-1 key W down", "time must not be negative"},
        {"1.0", "expected a command after the time (key, mouse, click, tap)"},
        {"1.0 jump", "unknown command 'jump'"},
        {"1.0 key Wubble down", "unknown key 'Wubble'"},
        {"1.0 key W sideways", "expected down, up or press after the key, got 'sideways'"},
        {"1.0 key W", "expected 'key NAME down|up|press'"},
        {"1.0 mouse move 4", "expected 'mouse move DX DY' with two numbers"},
        {"1.0 mouse jiggle 4 4", "expected 'mouse move DX DY'"},
        {"1.0 click 10 ten", "expected 'click X Y' with two pixel numbers"},
        {"1.0 click -1 5", "click position must not be negative"},
        {"1.0 tap 0.5 1.5", "tap position must be within 0..1"},
        {"1.0 tap 0.5 0.5 0.5", "expected 'tap X Y' with two fractions of the window"},
        {"2.5 key W up", "time 2.5 is before the previous command's 3"},
    };
    for (const Case& c : cases) {
        // A good line first, so the reported line number is the bad line's own.
        ScriptParse p = ParseScript("3 key W down\n" + c.line + "\n4 key W up\n", "s.txt");
        EXPECT_EQ(p.error, "s.txt:2: " + c.message) << c.line;
        EXPECT_TRUE(p.commands.empty()) << c.line;
    }
}

TEST(InputScript, MissingFileIsAnError) {
    ScriptParse p = LoadScript("/nonexistent/script.txt");
    EXPECT_EQ(p.error, "/nonexistent/script.txt: cannot read the script");
}

TEST(FrameClock, DrainsWholeStepsAndKeepsTheRest) {
    const double step = 1.0 / 60;
    struct Case {
        double accumulator, elapsed;
        int steps;
        double remainder;
    } cases[] = {
        {0, step, 1, 0},                 // one frame's worth
        {0, 0.0166666, 1, 0},            // measured a hair short still steps
        {0, step * 0.5, 0, step * 0.5},  // a fast frame waits
        {step * 0.5, step * 0.5, 1, 0},  // ... and the next one makes it up
        {0, step * 2.5, 2, step * 0.5},  // a slow frame catches up
        {0, -1, 0, 0},                   // a clock going backwards adds nothing
        {0, 60.0, 15, 0},                // a minute's stall is clamped to a quarter second
        {step * 0.5, 60.0, 15, step * 0.5},
    };
    for (const Case& c : cases) {
        FrameDrain d = DrainFrames(c.accumulator, c.elapsed, step);
        EXPECT_EQ(d.steps, c.steps) << c.accumulator << " + " << c.elapsed;
        EXPECT_NEAR(d.remainder, c.remainder, 1e-6) << c.accumulator << " + " << c.elapsed;
    }
}

TEST(FrameClock, StepCountOverManyFramesMatchesRealTime) {
    // 10 s of jittery frames (10 ms and 25 ms alternating) come out as 600 steps, give or take one.
    double acc = 0;
    int steps = 0;
    for (int i = 0; i < 571; ++i) {
        FrameDrain d = DrainFrames(acc, i % 2 ? 0.025 : 0.010, 1.0 / 60);
        steps += d.steps;
        acc = d.remainder;
    }
    double real = 286 * 0.010 + 285 * 0.025;
    EXPECT_NEAR(steps, real * 60, 1.0);
}

}  // namespace
}  // namespace vr::app
