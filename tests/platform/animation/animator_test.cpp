/*
 * Drives one animator through its public calls and checks state names, clip time, poses, events
 * and log lines. Time moves in two ways: a world step runs the whole frame, 1/60 s at normal time
 * scale, while animator->Update evaluates this animator alone by the seconds given. Update(0) lets
 * a waiting Play, trigger or fade take effect without moving time, which keeps later frame counts
 * exact. State changes show only after such an evaluation, except for Rebind, which acts at once.
 */
#include "tests/platform/animation/animation_fixture.h"

namespace vr::test {
namespace {

TEST_F(AnimationTest, StartsInTheDefaultStateWithDefaultParameters) {
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(animator->GetInteger("Level"), 1);
    EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimationTest, BoolParameterDrivesTransitionsBothWays) {
    world.Step();
    animator->SetBool("Go", true);
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    // Walk plays Far, whose single key is x 10; with duration 0 the new pose is complete in the
    // very step that switches.
    EXPECT_FLOAT_EQ(X(), 10);
    animator->SetBool("Go", false);
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimationTest, AnyStateTriggerIsUsedUpByItsTransition) {
    animator->SetBool("Go", true);
    world.Step();
    ASSERT_EQ(animator->GetCurrentStateName(), "Walk");
    animator->SetTrigger("Kick");
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Kicked");
    // GetBool reads a trigger too, which shows that the transition cleared it.
    EXPECT_FALSE(animator->GetBool("Kick"));
    // Used up: once Kicked leaves for Done, nothing brings it back.
    world.Advance(1.0);
    EXPECT_EQ(animator->GetCurrentStateName(), "Done");
}

// Transitions from any state are tried before the current state's own, whatever the authored order.
TEST_F(AnimationTest, AnyStateTransitionsComeBeforeTheStatesOwn) {
    // From Idle both ways are open in the same evaluation, and the controller lists the one to
    // Walk first.
    animator->SetBool("Go", true);
    animator->SetTrigger("Kick");
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateName(), "Kicked");
    // From there only Kicked's own transition and those from any state are candidates.
    animator->Update(0.6f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Done");
    // Go is still true here, so a transition wrongly taken from another state would show.
    animator->Update(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Done") << "Walk is only reached from Idle";
}

TEST_F(AnimationTest, ResetTriggerCancelsAnUnusedTrigger) {
    animator->SetTrigger("Kick");
    animator->ResetTrigger("Kick");
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimationTest, ExitTimeTransitionWaitsForThatPointOfTheClip) {
    animator->SetTrigger("Kick");
    // Enters Kicked at time 0, so the frames that follow count from the start of the clip.
    animator->Update(0);
    ASSERT_EQ(animator->GetCurrentStateName(), "Kicked");
    world.AdvanceFrames(29);  // 0.483 s of a 1-s clip with an exit at 0.5
    EXPECT_EQ(animator->GetCurrentStateName(), "Kicked");
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 29 / 60.0, 1e-4);
    // The 30th frame brings the clip to 30 / 60 = 0.5, and reaching the exit point is enough to
    // leave.
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Done");
}

TEST_F(AnimationTest, ClipPosesTheObjectAndItsNamedChild) {
    animator->Play("Kicked");
    // The first frame both enters the state and moves it on, so fifteen frames give the full 0.25
    // s: x is 10 * 0.25 and the arm is at 90 * 0.25 = 22.5 degrees.
    world.AdvanceFrames(15);  // 0.25 s
    EXPECT_NEAR(X(), 2.5f, 1e-3);
    EXPECT_LT(AngleBetween(arm->localRotation, Euler(0, 22.5f, 0)), 0.05f);
}

TEST_F(AnimationTest, RootMotionOffLeavesTheObjectButAnimatesChildren) {
    animator->applyRootMotion = false;
    // The clip's root track would set z to 0, so a 7 that survives shows that nothing was written.
    body->transform().localPosition = {0, 0, 7};
    animator->Play("Kicked");
    world.AdvanceFrames(15);
    EXPECT_EQ(body->transform().localPosition, Vec3(0, 0, 7));
    EXPECT_GT(AngleBetween(arm->localRotation, Euler(0, 0, 0)), 20.0f);
}

TEST_F(AnimationTest, CrossFadeBlendsHalfwayAtHalfItsDuration) {
    world.Step();
    animator->CrossFade("Done", 0.5f);
    // Starts the fade with none of its half second used.
    animator->Update(0);
    EXPECT_TRUE(animator->IsInTransition(0));
    world.AdvanceFrames(15);
    // 0.25 s of 0.5 s is a weight of one half, between x 0 from Hold and x 10 from Far.
    EXPECT_NEAR(X(), 5, 1e-3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");  // still the outgoing state while it fades
    world.AdvanceFrames(15);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_EQ(animator->GetCurrentStateName(), "Done");
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(AnimationTest, PlayTakesEffectAtTheNextEvaluation) {
    world.Step();
    animator->Play("Done");
    // Play only leaves a request; the state changes in the evaluation below.
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->Update(0);
    EXPECT_EQ(animator->GetCurrentStateName(), "Done");
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(AnimationTest, PlayWithATimeRestartsAndWithoutKeepsPlaying) {
    animator->Play("Kicked");
    world.AdvanceFrames(12);  // 0.2 s
    // Kicked is already playing and no time is given, so the clip runs on: 12 + 1 frames make 13 /
    // 60.
    animator->Play("Kicked");
    world.Step();
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 13 / 60.0, 1e-4);
    // An explicit time restarts even the current state, and Update(0) shows it before any time is
    // added.
    animator->Play("Kicked", 0, 0.0f);
    animator->Update(0);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6);
    EXPECT_NEAR(X(), 0, 1e-4);
}

TEST_F(AnimationTest, PlayOfAnUnknownStateWarnsAndKeepsTheCurrentOne) {
    // Walk is entered first because it is not the default state: keeping it can then be told apart
    // from falling back to Idle.
    animator->SetBool("Go", true);
    world.Step();
    animator->Play("Dancing");
    animator->Update(0);
    // One more frame shows that the warning does not come again.
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    EXPECT_EQ(LogLines(LogLevel::Warning, "no state 'Dancing' in controller 'Test'; stays in 'Walk'"), 1);
}

TEST_F(AnimationTest, RebindReturnsToDefaultStateParametersAndBindPose) {
    // Set before the first step, because the rotation found at binding is the one Rebind restores.
    // Idle's clip has no track for the arm.
    arm->localRotation = Euler(10, 0, 0);
    world.Step();  // binds: this is the bind pose
    animator->SetInteger("Level", 5);
    animator->SetTrigger("Kick");
    world.AdvanceFrames(15);
    ASSERT_EQ(animator->GetCurrentStateName(), "Kicked");
    ASSERT_GT(AngleBetween(arm->localRotation, Euler(10, 0, 0)), 5.0f);

    // No evaluation follows, so state, parameters and transforms must all be back when the call
    // returns.
    animator->Rebind();
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetInteger("Level"), 1);
    EXPECT_LT(AngleBetween(arm->localRotation, Euler(10, 0, 0)), 0.01f);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6);
}

TEST_F(AnimationTest, DisabledAnimatorDoesNotAdvance) {
    world.Step();
    animator->SetEnabled(false);
    world.Advance(2.0);
    // Still the one frame from before it was disabled; running on for two seconds would also have
    // fired Hold's event at 0.5 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1 / 60.0, 1e-4);
    EXPECT_TRUE(recorder->hits.empty());
    animator->SetEnabled(true);
    // 1 + 30 frames come to 0.517 s, just past the event, so it fires once and the disabled time
    // is not made up.
    world.AdvanceFrames(30);
    EXPECT_EQ(recorder->hits.size(), 1u);
}

TEST_F(AnimationTest, StopPlaybackFreezesUntilPlayedAgain) {
    animator->Play("Kicked");
    world.AdvanceFrames(15);
    animator->StopPlayback();
    world.Advance(1.0);
    EXPECT_NEAR(X(), 2.5f, 1e-3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Kicked");
    // A Play ends the stop, with no separate call to resume.
    animator->Play("Done");
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "Done");
}

TEST_F(AnimationTest, TimeScaleSlowsAnimationAndSpeedMultiplies) {
    world.time.timeScale = 0.5f;
    animator->Play("Kicked");
    // 30 frames of 1/60 s at time scale 0.5 give 0.25 s of animation.
    world.AdvanceFrames(30);  // half a second of real time
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25, 1e-4);
    animator->speed = 2;
    // Scale 0.5 and speed 2 cancel out, so six frames add a full 0.1 s.
    world.AdvanceFrames(6);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.35, 1e-4);
}

TEST_F(AnimationTest, MissingChildIsSkippedWithOneWarning) {
    // Destroyed before the first step, so the animator never finds the child.
    world.DestroyImmediate(arm->gameObject());
    animator->Play("Kicked");
    world.Advance(0.25);
    EXPECT_NEAR(X(), 2.5f, 1e-3);  // the object's own track still plays
    // Has the animator look for its children again; the missing one must not be reported a second
    // time.
    animator->Rebind();
    world.Step();
    EXPECT_EQ(LogLines(LogLevel::Warning, "no child 'Arm'"), 1);
}

TEST_F(AnimationTest, UnknownControllerIsAnErrorAndTheAnimatorStaysIdle) {
    // Replaced before the first step, so no earlier controller has been bound that could go on
    // playing.
    animator->controller = "Nope";
    world.Step();
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    EXPECT_EQ(LogLines(LogLevel::Error, "unknown controller 'Nope'"), 1);
}

}  // namespace
}  // namespace vr::test
