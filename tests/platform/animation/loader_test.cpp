/*
 * Feeds broken clip and controller texts to an AnimationLibrary and checks that each is refused,
 * adds nothing, and leaves an error that starts with the file path and names the place and the
 * problem. The broken inputs are rows of a parameter table run through one test body, which loads
 * a good clip first so that references to it resolve. Two further tests cover the good path: the
 * content on disk loads without errors, and controllers that name the same clip point to the same
 * object. Throughout, a clip or controller is looked up by its file name without folder or
 * extension.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation_library.h"
#include "platform/animation/animation_system.h"
#include "platform/core/log.h"
#include "platform/scene/content_library.h"

namespace vr {
namespace {

// A minimal valid clip. The text holds no name: it becomes "Walk" through the path it is added
// under.
const char* kWalk =
    R"({"length": 1, "loop": true, "tracks": [{"path": "Hips", "position": [[0, 0, 1, 0]]}]})";

// One row of the table: the faulty text, the reader it goes to and what the error has to say.
struct BadFile {
    const char* what;
    bool controller;
    const char* text;
    std::vector<const char*> expected;  // substrings of one error line
};

class LoaderErrors : public ::testing::TestWithParam<BadFile> {};

// A row passes when the add call returns false, nothing can be found under the name "Bad", and a
// single error line carries both the path prefix and all expected substrings.
TEST_P(LoaderErrors, NameTheFileThePlaceAndTheProblem) {
    const BadFile& bad = GetParam();
    AnimationLibrary lib;
    // Rows that refer to the clip "Walk" rely on this, otherwise they would also report an unknown
    // clip and blur which fault is being tested.
    ASSERT_TRUE(lib.AddClipText(kWalk, "animation/clips/Walk.json"));
    const std::string file = bad.controller ? "animation/controllers/Bad.json" : "animation/clips/Bad.json";
    EXPECT_FALSE(bad.controller ? lib.AddControllerText(bad.text, file) : lib.AddClipText(bad.text, file));
    EXPECT_FALSE(bad.controller ? lib.Controller("Bad") != nullptr : lib.Clip("Bad") != nullptr)
        << "a file with a problem adds nothing";
    bool found = false;
    std::string all;
    for (const std::string& e : lib.errors()) {
        all += e + "\n";
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test: the line must begin with the path, a colon and a space.
        bool match = e.rfind(file + ": ", 0) == 0;
        for (const char* s : bad.expected) match = match && e.find(s) != std::string::npos;
        found = found || match;
    }
    // All collected errors are printed on failure, so a reworded message can be compared with the
    // expected words directly.
    EXPECT_TRUE(found) << bad.what << "; got:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Animation, LoaderErrors,
    ::testing::Values(
        BadFile{
            "malformed JSON", false, "{\n  \"length\": 1,\n  \"loop\": tru\n}", {"malformed JSON at line 3"}},
        BadFile{"unknown clip",
                true,
                R"({"states": [{"name": "Run", "clip": "Rnu"}]})",
                {"state 'Run'", "unknown clip 'Rnu'"}},
        BadFile{"unknown parameter",
                true,
                R"({"parameters": [{"name": "Jump", "type": "Trigger"}],
                    "states": [{"name": "A", "clip": "Walk"}, {"name": "B"}],
                    "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Jmp", "mode": "If"}]}]})",
                {"transition 0 (A -> B)", "condition 0", "unknown parameter 'Jmp'"}},
        BadFile{"bad mode",
                true,
                R"({"parameters": [{"name": "Jump", "type": "Bool"}], "states": [{"name": "A"}],
                    "transitions": [{"from": "Any", "to": "A", "conditions": [{"parameter": "Jump", "mode": "Iff"}]}]})",
                {"bad mode 'Iff'", "IfNot"}},
        BadFile{"mode of the wrong kind",
                true,
                R"({"parameters": [{"name": "Jump", "type": "Bool"}], "states": [{"name": "A"}],
                    "transitions": [{"from": "Any", "to": "A",
                                     "conditions": [{"parameter": "Jump", "mode": "Greater"}]}]})",
                {"'Greater' does not suit", "'Jump'"}},
        BadFile{
            "unknown state",
            true,
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "hasExitTime": true}]})",
            {"unknown state 'Nowhere'"}},
        BadFile{
            "misspelt field",
            true,
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "hasExitTim": true}]})",
            {"unknown field 'hasExitTim'"}},
        BadFile{"transition that would always fire",
                true,
                R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
                {"needs a condition or an exit time"}},
        BadFile{"bad parameter type",
                true,
                R"({"parameters": [{"name": "N", "type": "Double"}], "states": [{"name": "A"}]})",
                {"parameter 'N'", "bad type 'Double'"}},
        BadFile{"unknown default state",
                true,
                R"({"defaultState": "B", "states": [{"name": "A"}]})",
                {"defaultState", "unknown state 'B'"}},
        BadFile{"keys out of order",
                false,
                R"({"length": 1, "tracks": [{"path": "Arm", "position": [[0.5, 0, 0, 0], [0.2, 1, 0, 0]]}]})",
                {"track 'Arm' position key 1", "key times must increase"}},
        BadFile{"malformed key",
                false,
                R"({"length": 1, "tracks": [{"path": "Arm", "rotation": [[0, 90, 0]]}]})",
                {"track 'Arm' rotation key 0", "expected [time, x, y, z]"}},
        BadFile{"event past the end",
                false,
                R"({"length": 1, "events": [{"time": 1.5, "function": "Hit"}]})",
                {"event 0 'Hit'", "outside the clip"}},
        BadFile{"event without a function",
                false,
                R"({"length": 1, "events": [{"time": 0.5}]})",
                {"event 0", "'function' names no operation"}},
        BadFile{
            "wrong type", false, R"({"length": "long"})", {"'length'", "expected a number, got a string"}}),
    [](const ::testing::TestParamInfo<BadFile>& p) {
        // Turns the description into a legal test name: "wrong type" becomes wrong_type.
        std::string n = p.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(AnimationContent, ShippedFilesLoadWithoutProblems) {
    Log::Clear();
    AnimationSystem system(ContentRoot());
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(system.library().errors().empty()) << system.library().errors().front();
    auto example = system.library().Controller("Example");
    ASSERT_NE(example, nullptr);
    // Compares pointers, so the state must refer to the library's own clip and not to a copy with
    // equal contents. Using at() makes a missing layer or state throw instead of reading out of
    // bounds.
    EXPECT_EQ(example->layers.at(0).states.at(0).clip, system.library().Clip("ExampleBob"));
}

// The two controllers use both accepted layouts: "One" lists its states at the top level and "Two"
// inside a layer. Both are read back through layers[0], so top-level states end up as the first
// layer.
TEST(AnimationContent, ClipsAreSharedBetweenControllers) {
    AnimationLibrary lib;
    ASSERT_TRUE(lib.AddClipText(kWalk, "animation/clips/Walk.json"));
    ASSERT_TRUE(lib.AddControllerText(R"({"states": [{"name": "W", "clip": "Walk"}]})", "a/One.json"));
    ASSERT_TRUE(
        lib.AddControllerText(R"({"layers": [{"states": [{"name": "X", "clip": "Walk"}]}]})", "a/Two.json"));
    EXPECT_EQ(lib.Controller("One")->layers[0].states[0].clip,
              lib.Controller("Two")->layers[0].states[0].clip);
}

}  // namespace
}  // namespace vr
