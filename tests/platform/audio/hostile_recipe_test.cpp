// Recipes found by fuzzing the sounds reader: each once overflowed under UBSan or was taken for a
// different sound than written. They must be refused with the clip and field named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/sound_recipe.h"
#include "platform/audio/synth.h"

namespace vr {
namespace {

TEST(HostileRecipe, NoteNamesWithAnOctaveTooLongAreRefused) {
    struct Case {
        const char* recipe;
        const char* expected;
    } cases[] = {
        // 4294967304 wrapped round to octave 8 and played as A8.
        {R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": "A4294967304"}]})",
         R"(layers[0].freq: "A4294967304" is not a note name)"},
        {R"({"duration": 0.1, "layers": [{"wave": "sine", "freq": "C#99999999999999999999"}]})",
         R"(layers[0].freq: "C#99999999999999999999" is not a note name)"},
        {R"({"duration": 0.1, "layers": [{"wave": "saw", "notes": ["A2", ["Eb10", "G4"]]}]})",
         R"(layers[0].notes[1][0]: "Eb10" is not a note name)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::vector<std::string> errors;
        SoundRecipe r;
        EXPECT_FALSE(ParseSoundRecipe("bad", nlohmann::json::parse(c.recipe), r, errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST(HostileRecipe, EveryOctaveUpToNineStillReads) {
    float hz = 0;
    ASSERT_TRUE(synth::NoteFrequency("A9", hz));
    EXPECT_NEAR(hz, 14080.0f, 0.5f);
    ASSERT_TRUE(synth::NoteFrequency("C0", hz));
    EXPECT_NEAR(hz, 16.35f, 0.01f);
    EXPECT_FALSE(synth::NoteFrequency("A09x", hz));
}

}  // namespace
}  // namespace vr
