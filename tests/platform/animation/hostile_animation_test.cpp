// Inputs found by fuzzing the clip and controller reader: each once crashed under UBSan or loaded
// a value that poisons every pose. They must be refused with a line naming the field.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator_controller.h"

namespace vr {
namespace {

// One row of the table: a file's text, which reader gets it, and the words its error must contain.
struct HostileFile {
    const char* what;
    // True sends the text to the controller reader, false to the clip reader; the file path is
    // chosen to match.
    bool controller;
    const char* text;
    std::vector<const char*> expected;  // substrings of one error line
};

// GoogleTest finds this overload by argument-dependent lookup and prints the short description in
// place of the struct's raw bytes.
void PrintTo(const HostileFile& f, std::ostream* os) {
    *os << f.what;
}

class HostileAnimation : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileAnimation, IsRefusedWithTheFieldNamed) {
    const HostileFile& bad = GetParam();
    AnimationLibrary lib;
    // The controller row that names the clip 'Still' needs it to exist, so that its oversized
    // default is the only thing wrong with it.
    ASSERT_TRUE(lib.AddClipText(R"({"length": 1, "tracks": [{"path": "", "position": [[0, 0, 0, 0]]}]})",
                                "animation/clips/Still.json"));
    const std::string file = bad.controller ? "animation/controllers/Bad.json" : "animation/clips/Bad.json";
    EXPECT_FALSE(bad.controller ? lib.AddControllerText(bad.text, file) : lib.AddClipText(bad.text, file));
    std::string all;
    bool found = false;
    for (const std::string& e : lib.errors()) {
        all += e + "\n";
        bool match = true;
        // Every substring has to occur in this one line; words scattered over several errors do
        // not count as a match.
        for (const char* s : bad.expected) match = match && e.find(s) != std::string::npos;
        found = found || match;
    }
    EXPECT_TRUE(found) << bad.what << "; got:\n" << all;
}

// Each number is valid JSON but does not fit its field: 5000000000 is above the int maximum
// 2147483647, -2147483649 is one below the int minimum, and 1e39 exceeds the largest float, about
// 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Fuzzed, HostileAnimation,
    ::testing::Values(
        HostileFile{"int default wider than int",
                    true,
                    R"({"parameters": [{"name": "n", "type": "Int", "default": 5000000000}],
                        "states": [{"name": "A", "clip": "Still"}]})",
                    {"parameter 'n'", "'default'", "whole number"}},
        HostileFile{"int default below int",
                    true,
                    R"({"parameters": [{"name": "n", "type": "Int", "default": -2147483649}],
                        "states": [{"name": "A"}]})",
                    {"parameter 'n'", "'default'"}},
        HostileFile{"threshold beyond float",
                    true,
                    R"({"parameters": [{"name": "n", "type": "Int"}], "states": [{"name": "A"}],
                        "transitions": [{"from": "Any", "to": "A",
                                         "conditions": [{"parameter": "n", "mode": "Equals", "threshold": 1e39}]}]})",
                    {"condition 0", "threshold", "out of range"}},
        HostileFile{"key value beyond float",
                    false,
                    R"({"length": 1, "tracks": [{"path": "A", "position": [[0, 1e39, 0, 0]]}]})",
                    {"track 'A' position key 0", "out of range"}},
        HostileFile{"key time beyond float",
                    false,
                    R"({"length": 1, "tracks": [{"path": "A", "rotation": [[-1e300, 0, 0, 0]]}]})",
                    {"rotation key 0", "out of range"}},
        HostileFile{"length beyond float", false, R"({"length": 1e39})", {"'length'", "out of range"}}),
    [](const ::testing::TestParamInfo<HostileFile>& p) {
        std::string n = p.param.what;
        // Test names may hold just letters, digits and underscores, so "int default below int"
        // becomes int_default_below_int. The cast matters because isalnum is undefined for a
        // negative char.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// A threshold no int can hold used to be cast to int (undefined); now it simply never matches.
TEST(HostileAnimation, IntConditionsCompareWithAnyThreshold) {
    using M = AnimatorConditionMode;
    struct Case {
        M mode;
        int value;
        float threshold;
        bool holds;
    } cases[] = {
        {M::Equals, 3, 1e30f, false},         {M::NotEqual, 3, 1e30f, true},
        {M::Equals, INT32_MIN, 1e30f, false},  // the cast gave INT32_MIN on x86
        {M::Equals, 0, -3e9f, false},         {M::NotEqual, 2147483647, 3e9f, true},
        {M::Equals, 3, 3.7f, true},           {M::Equals, -3, -3.7f, true},
        {M::NotEqual, 4, 3.9f, true},
    };
    for (const Case& c : cases) {
        AnimatorCondition cond{0, c.mode, c.threshold};
        AnimatorValue value;
        value.i = c.value;
        EXPECT_EQ(ConditionHolds(cond, AnimatorParameterType::Int, value), c.holds)
            << EnumNames<M>::names[size_t(c.mode)] << " " << c.value << " vs " << c.threshold;
    }
}

}  // namespace
}  // namespace vr
