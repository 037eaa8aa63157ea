/*
 * Checks shakes and punches by their limits instead of an exact path: the offset stays within the
 * given strength, dies down or not as asked, and ends exactly at the rest value. Watch steps the
 * world, measures the offset from rest after each frame and keeps only the maxima in a ShakeTrace.
 * Tests bound these from above and also from below, since a shake that never moved would pass the
 * upper limits alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/platform/tween/tween_fixture.h"

namespace vr::testing {
namespace {

// The maxima begin at 0, so a target that never moves leaves them there. The three parts of the
// per-axis one may come from different frames.
struct ShakeTrace {
    Vec3 widest{0};          // largest offset seen per axis
    float farthest = 0;      // largest distance from rest
    float lateFarthest = 0;  // the same over the last fifth of the time
};

class ShakeTest : public TweenTest {
protected:
    // Advances the world itself, so the caller must not step the watched frames as well. The rest
    // point must be in the space that inWorld selects, world or parent.
    ShakeTrace Watch(Transform& t, Vec3 rest, int frames, bool inWorld = true) {
        ShakeTrace tr;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Vec3 off = (inWorld ? t.position() : t.localPosition) - rest;
            tr.widest = glm::max(tr.widest, glm::abs(off));
            float d = glm::length(off);
            tr.farthest = std::max(tr.farthest, d);
            // Counting from 0, a watch of 30 frames treats samples 24 to 29 as late, and one of 60
            // frames samples 48 to 59.
            if (i >= frames * 4 / 5) tr.lateFarthest = std::max(tr.lateFarthest, d);
        }
        return tr;
    }
};

TEST_F(ShakeTest, StaysWithinStrengthAndEndsExactlyAtRest) {
    const Vec3 rest{1.5f, 0.25f, -3};
    GameObject* go = Make("Thing", rest);
    bool done = false;
    tween::ShakePosition(go->transform(), 0.5f, 0.1f, 10, 90, true).OnComplete([&] { done = true; });
    // The shake's 0.5 s is 30 frames, so the last sample is taken once it has completed.
    ShakeTrace tr = Watch(go->transform(), rest, 30);
    EXPECT_TRUE(done);
    EXPECT_LE(tr.farthest, 0.1f + 1e-5f);
    EXPECT_GT(tr.farthest, 0.03f);  // it did shake
    // Compared exactly, so any leftover from the added offsets would fail, and again ten frames
    // later to show that nothing keeps writing.
    EXPECT_EQ(go->transform().position(), rest);
    Frames(10);
    EXPECT_EQ(go->transform().position(), rest);
}

TEST_F(ShakeTest, PerAxisStrengthLeavesStillAxesAlone) {
    GameObject* go = Make("Thing");
    tween::ShakePosition(go->transform(), 1, Vec3{0.2f, 0, 0.05f}, 10, 180, false);
    ShakeTrace tr = Watch(go->transform(), Vec3{0}, 60);
    // An axis with strength 0 must not move at all, not even by rounding.
    EXPECT_EQ(tr.widest.y, 0.0f);
    EXPECT_LE(tr.widest.x, 0.2f + 1e-5f);
    EXPECT_LE(tr.widest.z, 0.05f + 1e-5f);
    EXPECT_GT(tr.widest.x, 0.05f);
}

TEST_F(ShakeTest, FadeOutDiesDownWhileWithoutItSwingsStayFull) {
    GameObject* fading = Make("Fading");
    GameObject* steady = Make("Steady");
    tween::ShakePosition(fading->transform(), 1, 1.0f, 10, 90, true);
    tween::ShakePosition(steady->transform(), 1, 1.0f, 10, 90, false);
    // Watch both over the same frames.
    ShakeTrace f, s;
    // Calling Watch once per object would advance the world twice and sample the second shake too
    // late, so its sums are repeated here for both.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        float df = glm::length(fading->transform().position());
        float ds = glm::length(steady->transform().position());
        if (i >= 48) {
            f.lateFarthest = std::max(f.lateFarthest, df);
            s.lateFarthest = std::max(s.lateFarthest, ds);
        }
        f.farthest = std::max(f.farthest, df);
        s.farthest = std::max(s.farthest, ds);
    }
    // If the strength fades evenly with time, at most 1 - 48/60 = 0.2 of it is left in these
    // samples, while the steady shake must still pass 0.8.
    EXPECT_LE(f.lateFarthest, 0.2f + 1e-4f);
    EXPECT_GT(s.lateFarthest, 0.8f);
    EXPECT_GT(s.farthest, 0.95f);
}

TEST_F(ShakeTest, LoopingLocalShakePulsesUnderAMovingParentUntilKilled) {
    GameObject* rig = Make("Rig");
    GameObject* cam = Make("Camera");
    cam->transform().SetParent(&rig->transform(), false);
    cam->transform().localPosition = {0, 1.7f, 0};
    Tween shake = tween::ShakeLocalPosition(cam->transform(), 0.5f, 0.02f, 10, 90, true).SetLoops(-1);
    int passes = 0;
    shake.OnStepComplete([&] { ++passes; });
    rig->transform().SetPosition({3, 0, 0});  // the rig moving does not drag the shake's rest point
    // 150 frames are five passes of 30, and the late part begins at sample 120, so it covers
    // exactly the fifth pass.
    ShakeTrace tr = Watch(cam->transform(), {0, 1.7f, 0}, 150, false);
    EXPECT_EQ(passes, 5);
    EXPECT_TRUE(shake.IsActive());
    EXPECT_LE(tr.farthest, 0.02f + 1e-6f);
    EXPECT_GT(tr.lateFarthest, 0.005f);  // the fifth pass shakes at full strength again
    shake.Kill();
    EXPECT_FALSE(shake.IsActive());
}

TEST_F(ShakeTest, PunchScaleBouncesAndReturnsExactly) {
    GameObject* go = Make("Button");
    // Resting at 2 instead of 1 catches a punch that returns to unit scale and not to the scale it
    // found.
    go->transform().localScale = Vec3{2};
    tween::PunchScale(go->transform(), Vec3{0.5f}, 0.5f, 4, 1);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, go->transform().localScale.x);
    }
    // The punch adds at most 0.5 to the resting 2, which makes 2.5 the ceiling, and passing 2.2
    // proves it really swung.
    EXPECT_GT(peak, 2.2f);
    EXPECT_LE(peak, 2.5f);
    EXPECT_EQ(go->transform().localScale, Vec3{2});
}

}  // namespace
}  // namespace vr::testing
