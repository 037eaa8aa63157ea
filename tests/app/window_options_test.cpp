// The window's command-line options: defaults, values, and the pairs that need each other.
#include <gtest/gtest.h>

#include "app/options.h"

namespace vr::app {
namespace {

// Checks what ParseOptions returns for the window's options and opens no window. One test reads
// the defaults from an empty argument list, then sets the options together and reads each back;
// the other feeds it bad input and looks only at the error text.
TEST(WindowOptions, DefaultsAndValues) {
    ParseResult d = ParseOptions(std::vector<std::string_view>{});
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.options.width, 1280);
    EXPECT_EQ(d.options.height, 720);
    EXPECT_FALSE(d.options.fullscreen);
    EXPECT_FALSE(d.options.noVsync);
    EXPECT_EQ(d.options.benchFrames, 0);

    // Both spellings of a value are used: a separate argument for the width, an equals sign for
    // the height. Options that need a partner are given with it, as --bench-at with
    // --bench-frames, or the parse would be refused.
    ParseResult p = ParseOptions({"--width", "1920", "--height=1080", "--fullscreen", "--no-vsync",
                                  "--screenshot", "/tmp/a.png", "--at", "12", "--script", "s.txt",
                                  "--bench-frames", "300", "--bench-phases", "--bench-at", "14"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.width, 1920);
    EXPECT_EQ(p.options.height, 1080);
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_TRUE(p.options.noVsync);
    EXPECT_EQ(p.options.screenshot, "/tmp/a.png");
    EXPECT_EQ(p.options.at, 12.0);
    EXPECT_EQ(p.options.script, "s.txt");
    EXPECT_EQ(p.options.benchFrames, 300);
    EXPECT_TRUE(p.options.benchPhases);
    EXPECT_EQ(p.options.benchAt, 14.0);
}

// Whole messages are compared, so a reworded message or a changed limit in the parser has to be
// changed here too. The two halves of a pair are tried separately, since each has its own message.
TEST(WindowOptions, RefusesBadSizesAndLonelyPairs) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    } cases[] = {
        {{"--width", "0"},
         "velvetrope: option '--width' expects a whole number of pixels from 1 to 16384, got '0' (try "
         "--help)"},
        {{"--height", "wide"},
         "velvetrope: option '--height' expects a whole number of pixels from 1 to 16384, got 'wide' (try "
         "--help)"},
        {{"--screenshot", "a.png"}, "velvetrope: option '--screenshot' needs '--at S' (try --help)"},
        {{"--at", "3"}, "velvetrope: option '--at' needs '--screenshot FILE' (try --help)"},
        {{"--bench-frames", "-5"},
         "velvetrope: option '--bench-frames' expects a whole number of zero or more, got '-5' (try --help)"},
        {{"--bench-phases"}, "velvetrope: option '--bench-phases' needs '--bench-frames N' (try --help)"},
        {{"--bench-at", "14"}, "velvetrope: option '--bench-at' needs '--bench-frames N' (try --help)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error);
}

}  // namespace
}  // namespace vr::app
