/*
 * Schedules named delayed and repeating calls on a component, then advances the world's clock to
 * just before and just after they fall due. The tests cover cancelling by name, order among calls,
 * time scale, and what happens when the owner is switched off or destroyed. Counters are captured
 * by reference, so they must outlive the last call that can run.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace vr;

namespace {
class Owner : public Component {};

struct SchedulerTest : ::testing::Test {
    World w;
    Owner* owner = w.CreateObject("owner")->AddComponent<Owner>();
};
}  // namespace

TEST_F(SchedulerTest, OnceRunsOnTheFrameItIsDue) {
    int calls = 0;
    owner->Invoke("Once", 2.0f, [&] { ++calls; });
    w.Advance(1.98);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(owner->IsInvoking("Once"));
    w.Advance(0.04);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner->IsInvoking("Once"));
    w.Advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, RepeatingAndCancelByName) {
    int a = 0, b = 0;
    owner->InvokeRepeating("A", 1.0f, 0.5f, [&] { ++a; });
    owner->Invoke("B", 3.0f, [&] { ++b; });
    w.Advance(2.01);  // calls at 1.0, 1.5, 2.0
    EXPECT_EQ(a, 3);
    owner->CancelInvoke("A");
    w.Advance(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1) << "cancelling A leaves B alone";
}

TEST_F(SchedulerTest, RepeatingCallCanCancelItselfAndReschedule) {
    int calls = 0;
    // Cancels from inside its own second call, at 1.0, so the call due at 1.5 must not come.
    owner->InvokeRepeating("Tick", 0.5f, 0.5f, [&] {
        if (++calls == 2) owner->CancelInvoke("Tick");
    });
    // A call that reschedules itself under the same name, like a periodic request.
    int periodic = 0;
    // Captures itself by reference, so this variable has to stay alive while calls are pending.
    // Ending the running call must not drop the new one booked under the same name.
    std::function<void()> again = [&] {
        ++periodic;
        owner->Invoke("Again", 1.0f, again);
    };
    owner->Invoke("Again", 1.0f, again);
    w.Advance(3.01);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(periodic, 3);
}

TEST_F(SchedulerTest, TiesRunInSchedulingOrder) {
    std::string order;
    owner->Invoke("x", 1.0f, [&] { order += "1"; });
    owner->Invoke("y", 1.0f, [&] { order += "2"; });
    // Booked last but due first, so due time comes before booking order.
    owner->Invoke("z", 0.5f, [&] { order += "0"; });
    w.Advance(1.1);
    EXPECT_EQ(order, "012");
}

TEST_F(SchedulerTest, TimeScaleStretchesDelays) {
    int calls = 0;
    w.time.timeScale = 0.5f;
    owner->Invoke("Slow", 1.0f, [&] { ++calls; });
    // At half speed 1.9 real seconds are 0.95 scaled; the next 0.15 makes 1.025 and passes the
    // delay.
    w.Advance(1.9);
    EXPECT_EQ(calls, 0);
    w.Advance(0.15);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, CallsEndWithTheirOwnerButSurviveDeactivation) {
    int calls = 0;
    owner->Invoke("Later", 1.0f, [&] { ++calls; });
    owner->gameObject()->SetActive(false);
    w.Advance(1.1);
    EXPECT_EQ(calls, 1) << "an inactive owner still gets its call";
    owner->gameObject()->SetActive(true);
    owner->Invoke("Later", 1.0f, [&] { ++calls; });
    w.Destroy(owner->gameObject());
    w.Advance(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, DelayedDestroy) {
    GameObject* go = w.CreateObject("temp");
    // The handle turns false once the object is destroyed, which the raw pointer could not show.
    Ref<GameObject> ref(go);
    w.Destroy(go, 1.0f);
    w.Advance(0.95);
    EXPECT_TRUE(ref);
    w.Advance(0.1);
    EXPECT_FALSE(ref);
}
