/*
 * Pins down how single tweens behave from creation to end: the values written, the order of
 * callbacks, delays, loops, pausing, killing, and what happens when a target, an owner or a whole
 * world goes away. Each test builds tweens in the fixture's world and steps it in 1/60 s frames,
 * so a duration in seconds times 60 gives the frame of an event. Tests that read a value midway
 * mostly use a linear ease, so that elapsed time maps directly to distance. Handles are kept only
 * where a test has to steer a tween or ask about it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/core/component.h"
#include "tests/platform/tween/tween_fixture.h"

namespace vr::testing {
namespace {

constexpr float kTol = 1e-4f;

// Compares axis by axis, so a failure shows which one is off. The failure is reported at these
// lines and not at the caller's, which is why the loop over kinds adds a SCOPED_TRACE.
void ExpectNear(Vec3 a, Vec3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Each kind of transform tween, played linearly over 1 s, read halfway and at the end.
struct KindCase {
    const char* name;
    // Leaves the ease at its default. The test sets a linear one afterwards, so half the time
    // means half the way.
    std::function<Tween(Transform&)> start;
    // Reads the property that this kind drives, either the world or the local one; rotations are
    // read as the forward direction.
    std::function<Vec3(Transform&)> read;
    Vec3 half;
    Vec3 end;
};

TEST_F(TweenTest, EachKindIsPartwayHalfwayAndExactlyAtItsTargetAtTheEnd) {
    const KindCase cases[] = {
        {"Move",
         [](Transform& t) {
             // From the world position (20, 20, 0), halfway to (4, 0, -2) is (12, 10, -1). A move
             // that worked in local space would read differently.
             return tween::Move(t, {4, 0, -2}, 1);
         },
         [](Transform& t) { return t.position(); },
         {12, 10, -1},
         {4, 0, -2}},
        {"LocalMove",
         [](Transform& t) {
             return tween::LocalMove(t, {2, 2, 2}, 1);
         },
         [](Transform& t) { return t.localPosition; },
         {1, 1, 1},
         {2, 2, 2}},
        {"Scale",
         [](Transform& t) { return tween::Scale(t, 3.0f, 1); },
         [](Transform& t) { return t.localScale; },
         {2, 2, 2},
         {3, 3, 3}},
        {"Rotate",
         [](Transform& t) {
             // Turning 90 degrees about y takes forward from +z to +x, so halfway, at 45 degrees,
             // both parts are 0.7071.
             return tween::Rotate(t, Vec3{0, 90, 0}, 1);
         },
         [](Transform& t) { return t.forward(); },
         {0.70710678f, 0, 0.70710678f},
         {1, 0, 0}},
        {"LocalRotate",
         [](Transform& t) {
             // A negative turn about x tips forward upwards, from +z to +y.
             return tween::LocalRotate(t, Vec3{-90, 0, 0}, 1);
         },
         [](Transform& t) { return t.forward(); },
         {0, 0.70710678f, 0.70710678f},
         {0, 1, 0}},
        {"LookAt",
         [](Transform& t) {
             // The object sits at its parent's position, (10, 10, 0), so the point lies straight
             // along -x from it.
             return tween::LookAt(t, {5, 10, 0}, 1);
         },
         [](Transform& t) { return t.forward(); },
         {-0.70710678f, 0, 0.70710678f},
         {-1, 0, 0}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = Make("Parent", {10, 10, 0});
        GameObject* go = Make("Thing");
        // Passing false keeps the local values, so the object jumps to the parent's position and
        // its local position stays 0, where the LocalMove case needs to begin.
        go->transform().SetParent(&parent->transform(), false);
        // Under a moved parent the world and local kinds read differently; the world ones start at (20, 20,
        // 0).
        if (std::string(c.name) == "Move") go->transform().localPosition = {10, 10, 0};
        Tween t = c.start(go->transform()).SetEase(Ease::Linear);
        Frames(30);
        ExpectNear(c.read(go->transform()), c.half, 1e-3f);
        EXPECT_TRUE(t.IsActive());
        Frames(30);
        ExpectNear(c.read(go->transform()), c.end);
        EXPECT_FALSE(t.IsActive());
        world.DestroyImmediate(parent);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndACompletionLandsOnTheLastFrame) {
    GameObject* go = Make("Thing");
    bool done = false;
    tween::Move(go->transform(), {10, 0, 0}, 2).OnComplete([&] { done = true; });
    Frames(60);  // half the time: out-quad is three quarters of the way
    EXPECT_NEAR(go->transform().position().x, 7.5f, 1e-3f);
    // Frame 119 of 120. Out-quad is very flat by now, 10 * (1 - (1/120)^2) = 9.9993, yet the value
    // must still be short of the target.
    Frames(59);
    EXPECT_FALSE(done);
    EXPECT_LT(go->transform().position().x, 10.0f);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform().position().x, 10.0f);
}

// From 10 to 350 degrees the short way is 20 degrees back through 0, while the long way is 340.
TEST_F(TweenTest, RotationTakesTheShortWayAcrossZero) {
    GameObject* go = Make("Thing");
    go->transform().SetEulerAngles({0, 10, 0});
    tween::Rotate(go->transform(), Vec3{0, 350, 0}, 1).SetEase(Ease::Linear);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        widest = std::max(widest, AngleBetween(go->transform().rotation(), Euler(0, 10, 0)));
        // The index counts from 0, so 29 is the 30th frame: half of the 20 degrees is done and the
        // heading is 0. Likewise 14 is a quarter of the way, 5 degrees done and 5 left.
        if (i == 29) {
            EXPECT_LT(AngleBetween(go->transform().rotation(), Euler(0, 0, 0)), 0.1f);
        }
        if (i == 14) {
            EXPECT_LT(AngleBetween(go->transform().rotation(), Euler(0, 5, 0)), 0.1f);
        }
    }
    EXPECT_LT(widest, 20.01f);  // the long way would pass 180
    EXPECT_LT(AngleBetween(go->transform().rotation(), Euler(0, 350, 0)), 0.01f);
}

TEST_F(TweenTest, LookAtAroundYOnlyStaysLevel) {
    GameObject* go = Make("Thing");
    // The point lies 45 degrees up. YOnly ignores the height and gives (1, 0, 0), while the plain
    // look-at tilts up to meet the point.
    tween::LookAt(go->transform(), {10, 10, 0}, 0.5f, LookAxis::YOnly);
    GameObject* other = Make("Other");
    tween::LookAt(other->transform(), {10, 10, 0}, 0.5f);
    Frames(30);
    ExpectNear(go->transform().forward(), {1, 0, 0});
    ExpectNear(other->transform().forward(), {0.70710678f, 0.70710678f, 0});
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItBegins) {
    GameObject* go = Make("Thing");
    tween::Move(go->transform(), {10, 0, 0}, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
    Frames(15);
    go->transform().SetPosition({5, 0, 0});  // moved by something else while the tween waits
    // Frame 29 of the 30 that the delay lasts: no callback yet, and the waiting tween must not
    // overwrite the position set from outside.
    Frames(14);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(go->transform().position().x, 5.0f);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    Frames(30);  // half of the move, from where it was when it began
    // Half of the way from 5 to 10 is 7.5. A start value read at creation, 0, would give 5
    // instead.
    EXPECT_NEAR(go->transform().position().x, 7.5f, 1e-3f);
}

TEST_F(TweenTest, CallbacksRunStartThenUpdatesThenPassEndsThenComplete) {
    GameObject* go = Make("Thing");
    tween::Move(go->transform(), {1, 0, 0}, 0.5f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"));
    // Two passes of 0.5 s take 60 frames. On frame 59 only the first pass, which ended on frame
    // 30, has been reported.
    Frames(59);
    EXPECT_EQ(Count("complete"), 0);
    EXPECT_EQ(Count("step"), 1);
    Frames(1);
    Frames(30);  // nothing more after completion
    // An ASSERT is needed here, as the iterator arithmetic below would go out of bounds on a
    // shorter log.
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(Count("update"), 60);  // one per frame played
    EXPECT_EQ(Count("step"), 2);
    const std::vector<std::string> tail(log.end() - 3, log.end());
    // On the last frame the update is reported first, then the end of the pass, then completion.
    EXPECT_EQ(tail, (std::vector<std::string>{"update", "step", "complete"}));
    auto firstStep = std::find(log.begin(), log.end(), "step");
    // The frame that ends the first pass also reports its update before the pass end, so 30
    // updates come before the first step entry.
    EXPECT_EQ(std::count(log.begin(), firstStep, "update"), 30);
}

// Expected x a quarter into the second pass of a move from 0 to 10, and after both passes. Restart
// begins at 0 again, 2.5. Yoyo runs back from 10, giving 7.5 and ending at 0. Incremental goes on
// from 10, giving 12.5 and ending at 20.
struct LoopCase {
    LoopType type;
    float at1_25;
    float atEnd;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {LoopType::Restart, 2.5f, 10},
        {LoopType::Yoyo, 7.5f, 0},
        {LoopType::Incremental, 12.5f, 20},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* go = Make("Thing");
        int passes = 0;
        Tween t = tween::Move(go->transform(), {10, 0, 0}, 1)
                      .SetEase(Ease::Linear)
                      .SetLoops(2, c.type)
                      .OnStepComplete([&] { ++passes; });
        Frames(75);
        EXPECT_NEAR(go->transform().position().x, c.at1_25, 1e-3f);
        EXPECT_EQ(passes, 1);
        Frames(45);
        EXPECT_NEAR(go->transform().position().x, c.atEnd, kTol);
        EXPECT_EQ(passes, 2);
        EXPECT_FALSE(t.IsActive());
        world.DestroyImmediate(go);
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndKillCompletingEndsThePass) {
    GameObject* go = Make("Thing");
    int passes = 0;
    bool completed = false;
    Tween t = tween::Move(go->transform(), {10, 0, 0}, 1)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1)
                  .OnStepComplete([&] { ++passes; })
                  .OnComplete([&] { completed = true; });
    // Ten full passes of 60 frames and a quarter of the eleventh.
    Frames(10 * 60 + 15);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(passes, 10);
    // An endless loop has no last pass to run to, so completing it finishes the current one: that
    // pass is counted as the eleventh, the value lands on its end, and OnComplete runs.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(completed);
    EXPECT_EQ(passes, 11);
    EXPECT_EQ(go->transform().position().x, 10.0f);
}

TEST_F(TweenTest, KillWithoutCompletingRunsNoCallbackAndLeavesTheValue) {
    GameObject* go = Make("Thing");
    Tween t = tween::Move(go->transform(), {10, 0, 0}, 1)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.2f)
                  .OnStart(Note("start"))
                  .OnUpdate(Note("update"))
                  .OnStepComplete(Note("step"))
                  .OnComplete(Note("complete"));
    // The 0.2 s delay takes 12 frames, and the other 30 are half of the move, so x is 5 at the
    // kill.
    Frames(42);
    // Start and update entries are already logged. Emptying the log leaves only what the kill or
    // the later frames could add.
    log.clear();
    t.Kill();
    Frames(120);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(go->transform().position().x, 5.0f, 1e-3f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, AnOldHandleDoesNotReachTheTweenThatReusedItsSlot) {
    GameObject* go = Make("Thing");
    Tween first = tween::Move(go->transform(), {1, 0, 0}, 0.1f);
    // The 0.1 s move needs 6 frames, so it is over well before frame 10.
    Frames(10);
    ASSERT_FALSE(first.IsActive());
    Frames(1);  // the finished slot is free again
    Tween second = tween::Move(go->transform(), {2, 0, 0}, 1);
    // Both forms of Kill must be ignored, since the old handle still names a slot that now belongs
    // to another tween. The second one must stay active and reach its own target.
    first.Kill();
    first.Kill(true);
    EXPECT_TRUE(second.IsActive());
    Frames(60);
    EXPECT_EQ(go->transform().position().x, 2.0f);
}

TEST_F(TweenTest, AHandleOutlivesItsWorld) {
    // Declared outside the block, so the handle is still there after the inner world is destroyed
    // at the closing brace.
    Tween kept;
    {
        World other;
        GameObject* go = other.CreateObject("Thing");
        kept = tween::Move(go->transform(), {1, 0, 0}, 1);
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);  // must not touch the freed system
}

TEST_F(TweenTest, ATweenDiesSilentlyWithItsTarget) {
    GameObject* go = Make("Thing");
    GameObject* child = Make("Child");
    child->transform().SetParent(&go->transform());
    Tween own = tween::Move(go->transform(), {10, 0, 0}, 1).OnComplete(Note("complete"));
    Tween kid = tween::Scale(child->transform(), 2.0f, 1).OnUpdate(Note("kid"));
    Frames(20);
    world.Destroy(go);  // takes the child with it, at the end of the next frame
    Frames(1);
    // The frame that carries out the destruction may still report the child's updates, so silence
    // is only demanded from here on.
    log.clear();
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(kid.IsActive());
    Frames(120);
    EXPECT_TRUE(log.empty());
    // Beyond the handles reading inactive, the system itself must hold no leftover tweens.
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllOfATransformLeavesOthersAlone) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Tween a1 = tween::Move(a->transform(), {1, 0, 0}, 1);
    Tween a2 = tween::Rotate(a->transform(), Vec3{0, 90, 0}, 1);
    Tween b1 = tween::Move(b->transform(), {1, 0, 0}, 1);
    Frames(5);
    // The result is the number of tweens stopped, here both the move and the turn on A.
    EXPECT_EQ(tween::KillAll(a->transform()), 2);
    EXPECT_FALSE(a1.IsActive());
    EXPECT_FALSE(a2.IsActive());
    EXPECT_TRUE(b1.IsActive());
}

TEST_F(TweenTest, ATweenCreatedDuringAFrameStartsCountingNextFrame) {
    struct Starter : Component {
        void Start() override { tween::Move(transform(), {6, 0, 0}, 1).SetEase(Ease::Linear); }
    };
    GameObject* go = Make("Thing");
    go->AddComponent<Starter>();
    Frames(1);  // Start runs and creates the tween inside this frame
    EXPECT_EQ(go->transform().position().x, 0.0f);
    Frames(1);
    // The first counted frame moves 6 / 60 = 0.1.
    EXPECT_NEAR(go->transform().position().x, 0.1f, 1e-4f);
    // Frame 60 of the world is only the 59th for the tween, so it must end on frame 61.
    Frames(58);
    EXPECT_LT(go->transform().position().x, 6.0f);
    Frames(1);
    EXPECT_EQ(go->transform().position().x, 6.0f);
}

TEST_F(TweenTest, HalfTimeScaleMakesAOneSecondTweenTakeTwoSecondsOfFrames) {
    // Each frame now advances scaled time by 1/120 s, so one second of tween takes 120 frames.
    world.time.timeScale = 0.5f;
    GameObject* go = Make("Thing");
    bool done = false;
    tween::Move(go->transform(), {1, 0, 0}, 1).OnComplete([&] { done = true; });
    Frames(119);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RelativeAndFrom) {
    GameObject* a = Make("A", {1, 0, 0});
    GameObject* b = Make("B", {1, 0, 0});
    // Relative makes the target an offset from the start: 1 + 2 = 3. Its ease is left at the
    // default because only the end is read.
    tween::Move(a->transform(), {2, 0, 0}, 1).SetRelative();
    // From swaps the ends: it begins at the given 5 and runs to 1, where the object stood.
    tween::Move(b->transform(), {5, 0, 0}, 1).SetEase(Ease::Linear).From();
    Frames(1);
    EXPECT_NEAR(b->transform().position().x, 5 - 4.0f / 60, 1e-4f);  // starts at the given value
    Frames(59);
    EXPECT_EQ(a->transform().position().x, 3.0f);
    EXPECT_EQ(b->transform().position().x, 1.0f);
}

TEST_F(TweenTest, OfTwoMovesOnOneTargetTheLaterOneWinsWhileBothRun) {
    GameObject* go = Make("Customer");
    tween::Move(go->transform(), {10, 0, 0}, 2).SetEase(Ease::Linear);
    Frames(30);
    Tween later = tween::Move(go->transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    // The later one begins on the next update, after the first has written x = 10 * 31/120.
    Frames(30);
    // The later move starts from x = 2.583 and heads for 0, so halfway it reads 1.292. The first
    // one still runs, but what the later one writes is what remains after each frame.
    EXPECT_NEAR(go->transform().position().x, 10.0f * 31 / 120 / 2, 1e-3f);
    EXPECT_NEAR(go->transform().position().z, 5.0f, 1e-3f);
    Frames(30);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(go->transform().position(), Vec3(0, 0, 10));
    Frames(1);  // the first one writes again once the later one is done
    EXPECT_NEAR(go->transform().position().x, 10.0f * 91 / 120, 1e-3f);
}

TEST_F(TweenTest, IncrementalTurnKeepsTurningTheSameWay) {
    GameObject* go = Make("Sign");
    tween::Rotate(go->transform(), Vec3{0, 120, 0}, 1)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    Frames(150);  // two and a half passes: 300 degrees round
    EXPECT_LT(AngleBetween(go->transform().rotation(), Euler(0, 300, 0)), 0.05f);
    Frames(30);
    // Three passes of 120 degrees make a full turn, back at heading 0.
    EXPECT_LT(AngleBetween(go->transform().rotation(), Euler(0, 0, 0)), 0.05f);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    GameObject* go = Make("Thing");
    Tween t = tween::Move(go->transform(), {1, 0, 0}, 1).SetEase(Ease::Linear);
    Frames(30);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Longer than the half second left, so a tween that kept counting while paused would have
    // finished by now.
    Frames(60);
    EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-3f);
    t.Play();
    // Playing resumes with the remaining 30 frames; the time spent paused is not caught up.
    Frames(30);
    EXPECT_EQ(go->transform().position().x, 1.0f);
}

// Has a plain field that no transform tween could drive, so it must be reached through a setter.
struct Fader : Component {
    float alpha = 1;
};

TEST_F(TweenTest, ValueTweenDrivesItsSetterAndEndsWithItsOwner) {
    GameObject* go = Make("Panel");
    Fader* f = go->AddComponent<Fader>();
    bool done = false;
    // The first argument is the owner whose life bounds the tween, followed by the start value,
    // the end value and the seconds.
    tween::Float(f, 1, 0, 1, [f](float v) { f->alpha = v; }).SetEase(Ease::Linear).OnComplete([&] {
        done = true;
    });
    Frames(30);
    EXPECT_NEAR(f->alpha, 0.5f, 1e-3f);
    Frames(30);
    EXPECT_EQ(f->alpha, 0.0f);
    EXPECT_TRUE(done);

    Fader* g = go->AddComponent<Fader>();
    float last = -1;
    // Completion would write 99, a value the setter cannot produce, so a wrongly reported end
    // would show in the last check.
    Tween t = tween::Float(g, 0, 1, 1, [&](float v) { last = v; }).OnComplete([&] { last = 99; });
    Frames(10);
    // Only the component is destroyed and its object stays, which shows that the tween follows the
    // owner it was given.
    world.Destroy(g);
    Frames(1);
    // Taken after the frame that carries out the destruction, since the setter may still run
    // within it. From then on the value must not change.
    const float seen = last;
    Frames(60);
    EXPECT_EQ(last, seen);
    EXPECT_FALSE(t.IsActive());
}

}  // namespace
}  // namespace vr::testing
