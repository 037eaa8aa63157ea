/*
 * Plays sequences, which put tweens, gaps and callbacks on one timeline, by stepping a world in
 * 1/60 s frames. The tests build the timeline first, advance a counted number of frames, then
 * compare positions and the names the callbacks wrote to the fixture's log. Moves are linear, so a
 * position can be worked out straight from the frame count. Several checks stop one frame short of
 * an event and then take one more, which ties the event to its exact frame.
 */
#include <gtest/gtest.h>

#include "tests/platform/tween/tween_fixture.h"

namespace vr::testing {
namespace {

class SequenceTest : public TweenTest {
protected:
    // The tween returned here plays by itself unless a sequence takes it in, so the tests hand it
    // to Append, Join or Insert before advancing any frame.
    Tween MoveX(GameObject* go, float x, float seconds, const std::string& name) {
        return tween::Move(go->transform(), {x, 0, 0}, seconds)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " complete"));
    }
};

// The timeline is A from 0 to 1 s, B and the joined scale together from 1 to 2 s, then the
// callback at 2 s.
TEST_F(SequenceTest, StepsPlayInTurnJoinRunsAlongsideAndEveryStepKeepsItsCallbacks) {
    GameObject* go = Make("Thing");
    Sequence seq = tween::NewSequence(world);
    seq.Append(MoveX(go, 1, 1, "A"))
        .Append(MoveX(go, 3, 1, "B"))
        .Join(tween::Scale(go->transform(), 2.0f, 1).SetEase(Ease::Linear).OnComplete(Note("C complete")))
        .AppendCallback(Note("callback"))
        .OnStart(Note("seq start"))
        .OnComplete(Note("seq complete"));

    Frames(30);
    EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-3f);
    EXPECT_EQ(go->transform().localScale.x, 1.0f);  // the joined step waits for its turn
    // Frame 90 is half a second into the second step: x = 1 + (3 - 1) / 2 = 2 and scale = 1 + (2 -
    // 1) / 2 = 1.5.
    Frames(60);
    // B starts from where A left the object, not from where the sequence began.
    EXPECT_NEAR(go->transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(go->transform().localScale.x, 1.5f, 1e-3f);
    // Frame 119 is one short of the full 2 s, so the sequence must still be running.
    Frames(29);
    EXPECT_EQ(Count("seq complete"), 0);
    Frames(1);
    EXPECT_EQ(go->transform().position().x, 3.0f);
    EXPECT_EQ(go->transform().localScale.x, 2.0f);
    // Steps ending on the same frame report in the order they were added, B before C, and the
    // sequence's own completion comes after the callback at its end.
    const std::vector<std::string> expected{"seq start",  "A start",    "A complete", "B start",
                                            "B complete", "C complete", "callback",   "seq complete"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, IntervalsAndInsertsPlaceStepsInTime) {
    GameObject* a = Make("A");
    GameObject* b = Make("B");
    Sequence seq = tween::NewSequence(world);
    // Insert places B at 0.25 s from the sequence's beginning, whatever was appended before it, so
    // B overlaps A.
    seq.Append(MoveX(a, 1, 1, "A"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("late"))
        .Insert(0.25f, MoveX(b, 1, 0.5f, "B"));
    // 0.25 s is 15 frames, so B must not have begun on frame 14.
    Frames(14);
    EXPECT_EQ(Count("B start"), 0);
    Frames(1);
    EXPECT_EQ(Count("B start"), 1);
    // Frame 30 is 0.25 s into B's 0.5 s, hence half of its way.
    Frames(15);
    EXPECT_NEAR(b->transform().position().x, 0.5f, 1e-3f);
    // Frame 89. The callback is due at 1 + 0.5 = 1.5 s, which is frame 90, and the inserted step
    // must not push it later.
    Frames(59);
    EXPECT_EQ(Count("late"), 0);
    Frames(1);
    EXPECT_EQ(Count("late"), 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, LoopingReplaysStepsFromTheirStartAndRunsTheirCallbacksEachPass) {
    GameObject* go = Make("Thing");
    int passes = 0;
    Sequence seq = tween::NewSequence(world);
    seq.Append(MoveX(go, 10, 1, "A")).SetLoops(3).OnStepComplete([&] { ++passes; });
    // 1.25 s is a quarter into the second pass, and the move has gone back to 0 first: 10 * 0.25 =
    // 2.5.
    Frames(75);
    EXPECT_NEAR(go->transform().position().x, 2.5f, 1e-3f);
    EXPECT_EQ(passes, 1);
    Frames(105);
    EXPECT_EQ(passes, 3);
    // A step's start callback runs on the first pass only, while its completion runs in each of
    // the three.
    EXPECT_EQ(Count("A start"), 1);
    EXPECT_EQ(Count("A complete"), 3);
    EXPECT_EQ(go->transform().position().x, 10.0f);
}

TEST_F(SequenceTest, DelayHoldsTheWholeSequence) {
    GameObject* go = Make("Thing");
    // No handle is kept, as the sequence plays on without one. The 0.5 s delay is 30 frames, and
    // on the 30th the sequence reports its start before its first step does.
    tween::NewSequence(world).Append(MoveX(go, 1, 1, "A")).SetDelay(0.5f).OnStart(Note("seq start"));
    Frames(29);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"seq start", "A start"}));
}

TEST_F(SequenceTest, KillingASequenceStopsItsStepsWithoutCallbacks) {
    GameObject* go = Make("Thing");
    Tween step = MoveX(go, 1, 1, "A");
    Sequence seq = tween::NewSequence(world);
    seq.Append(step).Append(MoveX(go, 2, 1, "B")).OnComplete(Note("seq complete"));
    Frames(30);
    // A's start is already in the log, so it is emptied to leave only what the kill and the later
    // frames might add.
    log.clear();
    seq.Kill();
    Frames(180);
    EXPECT_TRUE(log.empty());
    // The step ends along with its sequence, and the object stays where the kill caught it, 30 of
    // 60 frames along.
    EXPECT_FALSE(step.IsActive());
    EXPECT_NEAR(go->transform().position().x, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, KillCompletingRunsTheRemainingStepsToTheirEnds) {
    GameObject* go = Make("Thing");
    Sequence seq = tween::NewSequence(world);
    seq.Append(MoveX(go, 1, 1, "A")).Append(MoveX(go, 2, 1, "B")).OnComplete(Note("seq complete"));
    Frames(30);
    // Halfway through A, Kill(true) has to finish A and also take B, which has not begun, to its
    // end before the sequence reports completion.
    seq.Kill(true);
    EXPECT_EQ(go->transform().position().x, 2.0f);
    EXPECT_EQ(Count("B complete"), 1);
    EXPECT_EQ(log.back(), "seq complete");
}

TEST_F(SequenceTest, AStepWhoseTargetIsDestroyedDropsOutAndTheRestPlays) {
    GameObject* gone = Make("Gone");
    GameObject* stays = Make("Stays");
    Sequence seq = tween::NewSequence(world);
    seq.Append(MoveX(gone, 1, 1, "A")).Append(MoveX(stays, 1, 1, "B")).OnComplete(Note("seq complete"));
    Frames(10);
    world.Destroy(gone);
    // This reaches frame 120, the length of both steps, so losing A must not make the sequence run
    // any longer.
    Frames(110);
    EXPECT_EQ(Count("A complete"), 0);
    EXPECT_EQ(Count("B complete"), 1);
    EXPECT_EQ(Count("seq complete"), 1);
}

TEST_F(SequenceTest, ALinkedSequenceDiesSilentlyWithItsObject) {
    GameObject* go = Make("Thing");
    Sequence seq = tween::NewSequence(world);
    // With only a gap and a callback there is no tween target whose end could stop this sequence,
    // so SetLink ties its life to the object.
    seq.AppendInterval(1).AppendCallback(Note("callback")).SetLink(go).OnComplete(Note("seq complete"));
    Frames(30);
    world.Destroy(go);
    Frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, StepsCannotBeAddedOnceItPlays) {
    GameObject* go = Make("Thing");
    Sequence seq = tween::NewSequence(world);
    seq.Append(MoveX(go, 1, 1, "A"));
    // One frame of play is enough to close the sequence to new steps.
    Frames(1);
    Tween late = MoveX(go, 5, 0.5f, "late");
    seq.Append(late);
    EXPECT_EQ(late.IsActive(), true);  // refused, so it plays on its own
    // Placed behind A, the late move would end at 1.5 s. Playing on its own, its 0.5 s fits into
    // these 30 frames.
    Frames(30);
    EXPECT_EQ(Count("late complete"), 1);
}

}  // namespace
}  // namespace vr::testing
