/*
 * Checks how a list of command-line words turns into either a filled Options value or a single
 * error line, without starting the game. Two tables drive most of it: a good row hands the parsed
 * options to its own check function, and a bad row compares the error text in full, so a change of
 * wording in the parser has to be made here as well. The other tests cover the form that takes
 * argc and argv, and the usage text. The tests share no state and can run in any order.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>

namespace vr::app {
namespace {

// The check looks only at the fields its row is about. The views in args point at string literals,
// which live as long as the program, so no copies are kept.
struct GoodCase {
    std::vector<std::string_view> args;
    std::function<void(const Options&)> check;
};

// Besides single options, the rows settle how they combine: a repeated option takes its last
// value, so seeds 3 and then 4 give 4, and only the first equals sign splits name from value, so
// --data-dir=/x=y gives /x=y.
TEST(ParseOptions, AcceptsGoodArgumentLists) {
    const std::vector<GoodCase> cases = {
        {{},
         [](const Options& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.seconds.has_value());
             EXPECT_EQ(o.scene, 0);
             EXPECT_EQ(o.seed, 1u);
             EXPECT_EQ(o.dataDir, "");
             EXPECT_EQ(o.logLevel, LogLevel::Warning);  // a quiet console unless asked
         }},
        {{"--headless", "--seconds", "5"},
         [](const Options& o) {
             EXPECT_TRUE(o.headless);
             // An empty optional compares unequal to a number, so this also proves that a value
             // was set.
             EXPECT_EQ(o.seconds, 5.0);
         }},
        {{"--seconds=2.5"}, [](const Options& o) { EXPECT_EQ(o.seconds, 2.5); }},
        {{"--seconds", "0"}, [](const Options& o) { EXPECT_EQ(o.seconds, 0.0); }},
        {{"--scene", "2", "--seed", "18446744073709551615"},
         [](const Options& o) {
             EXPECT_EQ(o.scene, 2);
             // This is 2 to the power 64 minus 1, the largest 64-bit seed, so parsing through a
             // signed or floating type would show up here.
             EXPECT_EQ(o.seed, 18446744073709551615u);
         }},
        {{"--data-dir", "/tmp/a b"}, [](const Options& o) { EXPECT_EQ(o.dataDir, "/tmp/a b"); }},
        {{"--data-dir=/x=y"}, [](const Options& o) { EXPECT_EQ(o.dataDir, "/x=y"); }},
        {{"--log-level", "off"}, [](const Options& o) { EXPECT_EQ(o.logLevel, LogLevel::Off); }},
        {{"--log-level", "info"}, [](const Options& o) { EXPECT_EQ(o.logLevel, LogLevel::Info); }},
        {{"--log-level=warning"}, [](const Options& o) { EXPECT_EQ(o.logLevel, LogLevel::Warning); }},
        {{"--seed", "3", "--seed", "4"}, [](const Options& o) { EXPECT_EQ(o.seed, 4u); }},
        {{"--help"}, [](const Options& o) { EXPECT_TRUE(o.help); }},
        {{"--version", "--headless"},
         [](const Options& o) {
             EXPECT_TRUE(o.version);
             // Asking for the version does not end the parsing; options after it are still
             // recorded.
             EXPECT_TRUE(o.headless);
         }},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (auto a : c.args) shown += std::string(a) + " ";
        SCOPED_TRACE("args: " + shown);
        ParseResult r = ParseOptions(c.args);
        // A fatal check leaves the whole test, so the first refused row ends the loop and its
        // options are never examined.
        ASSERT_TRUE(r.ok()) << r.error;
        c.check(r.options);
    }
}

struct BadCase {
    std::vector<std::string_view> args;
    std::string error;
};

// A word starting with two dashes is not taken as a value, so --seconds followed by --headless is
// a missing value, while -1 is taken and then refused for its sign. An empty value after an equals
// sign counts as given but malformed, which yields a different message from a missing one.
TEST(ParseOptions, RejectsBadArgumentListsWithOneLine) {
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "velvetrope: unknown option '--bogus' (try --help)"},
        {{"--headless", "--bogus=1"}, "velvetrope: unknown option '--bogus' (try --help)"},
        {{"stray"}, "velvetrope: unexpected argument 'stray' (try --help)"},
        {{"-h"}, "velvetrope: unexpected argument '-h' (try --help)"},
        {{"--"}, "velvetrope: unexpected argument '--' (try --help)"},
        {{"--seconds"}, "velvetrope: option '--seconds' needs a value S (try --help)"},
        {{"--seconds", "--headless"}, "velvetrope: option '--seconds' needs a value S (try --help)"},
        {{"--seconds", "-1"}, "velvetrope: option '--seconds' must not be negative, got '-1' (try --help)"},
        {{"--seconds", "five"},
         "velvetrope: option '--seconds' expects a number of seconds, got 'five' (try --help)"},
        {{"--seconds", "5s"},
         "velvetrope: option '--seconds' expects a number of seconds, got '5s' (try --help)"},
        {{"--seconds", "inf"},
         "velvetrope: option '--seconds' expects a number of seconds, got 'inf' (try --help)"},
        {{"--seconds="}, "velvetrope: option '--seconds' expects a number of seconds, got '' (try --help)"},
        {{"--scene", "-1"},
         "velvetrope: option '--scene' expects a whole number of zero or more, got '-1' (try --help)"},
        {{"--scene", "1.5"},
         "velvetrope: option '--scene' expects a whole number of zero or more, got '1.5' (try --help)"},
        {{"--scene", "99999999999"},
         "velvetrope: option '--scene' expects a whole number of zero or more, got '99999999999' (try "
         "--help)"},
        {{"--seed", "-3"},
         "velvetrope: option '--seed' expects a whole number of zero or more, got '-3' (try --help)"},
        {{"--log-level", "debug"},
         "velvetrope: option '--log-level' expects one of info, warning, error, off, got 'debug' (try "
         "--help)"},
        {{"--data-dir="}, "velvetrope: option '--data-dir' expects a non-empty value, got '' (try --help)"},
        {{"--headless=yes"}, "velvetrope: option '--headless' takes no value (try --help)"},
        // Options that would do nothing in the mode asked for.
        {{"--autoplay", "verdicts"},
         "velvetrope: option '--autoplay' needs '--headless' (a window is played by you or by --script) (try "
         "--help)"},
        {{"--headless", "--script", "tools/scripts/x.txt"},
         "velvetrope: option '--script' plays input into a window; it does nothing with '--headless' (try "
         "--help)"},
        {{"--headless", "--screenshot", "a.png", "--at", "1"},
         "velvetrope: option '--screenshot' needs a window; it does nothing with '--headless' (try --help)"},
        {{"--script", "/"}, "velvetrope: option '--script' expects a file, got the folder '/' (try --help)"},
        // The first fault is the one reported.
        {{"--seconds", "-2", "--bogus"},
         "velvetrope: option '--seconds' must not be negative, got '-2' (try --help)"},
    };
    for (const auto& c : cases) {
        ParseResult r = ParseOptions(c.args);
        EXPECT_EQ(r.error, c.error);
        // The comparison above does not stop the test, so this still checks for a single line when
        // the wording differs.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(ParseOptions, SkipsTheProgramNameOfArgv) {
    // This array has no null pointer at its end, unlike the argv of main, so the count of 3 is the
    // only limit on reading it.
    const char* argv[] = {"velvetrope", "--seed", "7"};
    ParseResult r = ParseOptions(3, argv);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.seed, 7u);
}

TEST(UsageText, ListsEveryOptionWithItsValue) {
    std::string usage = UsageText();
    // The strings are a fixed list searched for as substrings; a new option is checked only once
    // it has an entry here.
    for (const char* expected : {"--help", "--version", "--headless", "--seconds S", "--scene N", "--seed N",
                                 "--data-dir DIR", "--log-level info|warning|error|off"})
        EXPECT_NE(usage.find(expected), std::string::npos) << expected;
}

}  // namespace
}  // namespace vr::app
