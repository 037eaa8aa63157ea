/*
 * Drives coroutine routines on a component by stepping a world's clock by hand, and checks when
 * they resume and what ends them. The runner's routines leave a trace in a log or a tick counter,
 * which the tests read between steps. Timings lean on a 0.02-second step: 0.98 seconds plus one
 * step lands on 1.0.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace vr;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;
    // True means shut: the WaitWhile in Waits holds for as long as this reads true.
    bool gate = true;

    Routine Waits() {
        log.push_back("begin");
        co_await WaitForSeconds(1.0f);
        log.push_back("after 1s");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await WaitWhile([this] { return gate; });
        log.push_back("gate opened");
    }
    Routine Child() {
        co_await WaitForSeconds(0.5f);
        log.push_back("child done");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent resumed");
    }
    // Has no exit of its own, so it ends only from outside. It writes through the caller's
    // pointer, so the counter must outlive the last resume.
    Routine Forever(int* ticks) {
        for (;;) {
            co_await WaitForSeconds(0.25f);
            ++*ticks;
        }
    }
};

struct RoutineTest : ::testing::Test {
    World w;
    // Initialised from w, so it must stay declared after it.
    Runner* r = w.CreateObject("runner")->AddComponent<Runner>();
};
}  // namespace

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenFollowsTheClock) {
    r->StartRoutine(r->Waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    w.Advance(0.98);
    EXPECT_EQ(r->log.size(), 1u);
    w.Step();  // the clock reads exactly 1.0
    ASSERT_EQ(r->log.size(), 2u);
    // NextFrame needs a step of its own; it does not resume in the step that ended the one-second
    // wait.
    w.Step();
    ASSERT_EQ(r->log.size(), 3u);
    EXPECT_EQ(r->log[2], "next frame");
    w.Advance(1);
    EXPECT_EQ(r->log.size(), 3u) << "still waiting while the gate is shut";
    r->gate = false;
    w.Step();
    EXPECT_EQ(r->log.back(), "gate opened");
    EXPECT_EQ(w.routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItFinishes) {
    r->StartRoutine(r->Parent());
    w.Advance(0.45);
    EXPECT_TRUE(r->log.empty());
    w.Advance(0.1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(RoutineTest, StopEndsOneRoutineOnly) {
    int a = 0, b = 0;
    RoutineHandle ha = r->StartRoutine(r->Forever(&a));
    r->StartRoutine(r->Forever(&b));
    w.Advance(0.51);
    r->StopRoutine(ha);
    EXPECT_FALSE(ha);
    w.Advance(1);
    // Ticks fall due at 0.25 and 0.5 before the stop, while b runs on to 1.5 for six. Waits
    // restarted from the frame they ended on would slip to 0.26 each and give b only five.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 6);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
    int ticks = 0;
    r->StartRoutine(r->Forever(&ticks));
    w.Advance(0.3);
    r->gameObject()->SetActive(false);
    w.Advance(1);
    EXPECT_EQ(ticks, 1);
    r->gameObject()->SetActive(true);
    EXPECT_EQ(w.routines().Count(), 0u) << "reactivation does not bring them back";
    EXPECT_TRUE(static_cast<bool>(r->StartRoutine(r->Forever(&ticks))));
    w.Destroy(r->gameObject());
    // Destroy takes effect at the end of a frame, so the clock has to move before the count is
    // read.
    w.Advance(1);
    EXPECT_EQ(w.routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->StartRoutine(r->Waits()));
    EXPECT_TRUE(r->log.empty());
}

TEST_F(RoutineTest, WaitsFollowScaledTimeUnlessRealtime) {
    struct Timed : Component {
        int scaled = 0, real = 0;
        Routine A() {
            co_await WaitForSeconds(1);
            ++scaled;
        }
        Routine B() {
            co_await WaitForSecondsRealtime(1);
            ++real;
        }
    };
    auto* t = w.CreateObject("t")->AddComponent<Timed>();
    w.time.timeScale = 0.25f;
    t->StartRoutine(t->A());
    t->StartRoutine(t->B());
    // At quarter speed 1.05 real seconds are about 0.26 scaled ones; the further 3 bring the
    // scaled clock to about 1.01.
    w.Advance(1.05);
    EXPECT_EQ(t->real, 1);
    EXPECT_EQ(t->scaled, 0);
    w.Advance(3);
    EXPECT_EQ(t->scaled, 1);
}
