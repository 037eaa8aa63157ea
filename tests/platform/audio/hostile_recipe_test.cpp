// Note names found by fuzzing the sounds reader (the recipes holding them are refused in
// sounds_test.cpp's table of problems): the octaves that still read must keep reading.
#include <gtest/gtest.h>

#include "platform/audio/synth.h"

namespace vr {
namespace {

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
