/*
 * Checks when animation events reach the recorder on the animator's object, and how often. Tests
 * that do not call Play use the state already running, whose hit comes 0.5 s into each one-second
 * pass; the others play "Beating", which has events at its start. Time moves through the world's
 * frames or, to control one step exactly, through direct Update calls.
 */
#include "tests/platform/animation/animation_fixture.h"

namespace vr::test {
namespace {

TEST_F(AnimationTest, LoopingEventFiresOncePerPassAtItsTime) {
    world.AdvanceFrames(29);
    EXPECT_TRUE(recorder->hits.empty());
    world.Advance(2.6 - 29 / 60.0);
    ASSERT_EQ(recorder->hits.size(), 3u);
    EXPECT_NEAR(recorder->hits[0], 0.5, 1e-6);
    EXPECT_NEAR(recorder->hits[1], 1.5, 1e-6);
    EXPECT_NEAR(recorder->hits[2], 2.5, 1e-6);
}

// Passes skipped within one step are dropped, not queued. Update(0) comes first so that the state
// has started before the long step.
TEST_F(AnimationTest, EventFiresAtMostOnceInOneLongStep) {
    animator->Update(0);
    animator->Update(2.6f);  // passes 0.5, 1.5 and 2.5 at once
    EXPECT_EQ(recorder->hits.size(), 1u);
}

// A zero-length update starts the state and fires its opening event, but a second one must not
// repeat it. The clip loops on the 60th frame.
TEST_F(AnimationTest, EventsAtTheStartFireAsTheStateStartsAndOnEachLoop) {
    animator->Play("Beating");
    animator->Update(0);
    EXPECT_EQ(recorder->starts, 1);
    animator->Update(0);
    EXPECT_EQ(recorder->starts, 1);
    world.AdvanceFrames(59);
    EXPECT_EQ(recorder->starts, 1);
    world.Step();
    EXPECT_EQ(recorder->starts, 2);
}

TEST_F(AnimationTest, EventsPassTheirTextToOneArgumentOperations) {
    animator->Play("Beating");
    world.Advance(1.3);
    EXPECT_EQ(recorder->said, (std::vector<std::string>{"left", "left"}));
}

TEST_F(AnimationTest, UnansweredEventWarnsOnceAndPlaybackGoesOn) {
    animator->Play("Beating");
    world.Advance(3.0);
    EXPECT_EQ(LogLines(LogLevel::Warning, "animation event 'NobodyAnswers' of clip 'Beat'"), 1);
    EXPECT_EQ(recorder->starts, 4);  // 0, 1, 2 and 3 s
}

// Events go neither down to child objects nor across to others.
TEST_F(AnimationTest, EventOnlyReachesComponentsOfTheAnimatorsObject) {
    auto* elsewhere = world.CreateObject("Elsewhere")->AddComponent<EventRecorder>();
    auto* child = arm->gameObject()->AddComponent<EventRecorder>();
    world.Advance(0.6);
    EXPECT_EQ(recorder->hits.size(), 1u);
    EXPECT_TRUE(elsewhere->hits.empty());
    EXPECT_TRUE(child->hits.empty());
}

TEST_F(AnimationTest, RebindFromAnEventHandlerRestartsTheState) {
    // OnHit rebinds: Idle restarts at 0, so the next hit comes half a second later instead of a whole one.
    recorder->playOnHit = animator;
    world.Advance(0.51);
    ASSERT_EQ(recorder->hits.size(), 1u);
    world.Advance(0.5);
    ASSERT_EQ(recorder->hits.size(), 2u);
    EXPECT_NEAR(recorder->hits[1] - recorder->hits[0], 0.5, 1e-3);
}

// At half speed 0.99 s gives 0.495 s of game time, and 0.02 s more gives 0.505, past the hit.
TEST_F(AnimationTest, EventsFollowGameTimeScale) {
    world.time.timeScale = 0.5f;
    world.Advance(0.99);
    EXPECT_TRUE(recorder->hits.empty());
    world.Advance(0.02);
    ASSERT_EQ(recorder->hits.size(), 1u);
    EXPECT_NEAR(recorder->hits[0], 0.5, 1e-6);  // game time
}

// Only the animator component is destroyed, so the recorder can still be read.
TEST_F(AnimationTest, DestroyedAnimatorIsDroppedByTheSystem) {
    world.Step();
    world.Destroy(animator);
    world.Step();
    EXPECT_TRUE(system->animators().empty());
    world.Advance(1.0);
    EXPECT_TRUE(recorder->hits.empty());
}

}  // namespace
}  // namespace vr::test
