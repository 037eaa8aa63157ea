/*
 * Checks the maths conventions, transform hierarchy, log formatting and seeded random numbers that
 * the core offers. Rotations are mostly judged by where they send a known axis, and hierarchy
 * tests by comparing world and local poses. The log keeps static records, so its test clears them
 * before counting.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace vr;

namespace {
// Compares each component on its own, so a failure names the axis that is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAxesFollowTheGameConventions) {
    // Yaw 90 turns forward (+Z) to +X; pitch 90 turns it down; roll 90 turns +X to +Y.
    ExpectNear(Euler(0, 90, 0) * kForward, {1, 0, 0});
    ExpectNear(Euler(0, 180, 0) * kForward, {0, 0, -1});
    ExpectNear(Euler(90, 0, 0) * kForward, {0, -1, 0});
    ExpectNear(Euler(0, 0, 90) * kRight, {0, 1, 0});
}

TEST(Math, EulerRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 180, 5}, {45, 270, 90}, {0, 359, 0}, {300, 10, 200}};
    for (Vec3 c : cases) {
        Quat q = Euler(c);
        Quat back = Euler(ToEuler(q));
        // Compares rotations rather than angles, because different Euler triples can describe the
        // same turn.
        EXPECT_LT(AngleBetween(q, back), 0.01f) << c.x << "," << c.y << "," << c.z;
    }
    ExpectNear(ToEuler(Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST(Math, LookRotationFacesTheDirection) {
    ExpectNear(LookRotation({1, 0, 0}) * kForward, {1, 0, 0});
    // Turning to face backwards must not roll the view: up stays up.
    ExpectNear(LookRotation({0, 0, -1}) * kUp, {0, 1, 0});
    ExpectNear(LookRotation({0, 1, 0}) * kForward, {0, 1, 0});  // straight up still works
}

TEST(TransformTest, WorldPoseThroughParents) {
    World w;
    GameObject* p = w.CreateObject("p");
    GameObject* c = w.CreateObject("c", &p->transform());
    p->transform().localPosition = {10, 0, 0};
    p->transform().localRotation = Euler(0, 90, 0);
    p->transform().localScale = {2, 2, 2};
    c->transform().localPosition = {0, 0, 1};
    // The child's offset (0,0,1) is scaled to (0,0,2), turned by the yaw to (2,0,0), then moved by
    // the parent's 10 to x = 12.
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    c->transform().SetPosition({10, 5, 0});
    // The inverse path: 5 above the parent in world space is divided by its scale of 2. The yaw
    // leaves the vertical axis alone.
    ExpectNear(c->transform().localPosition, {0, 2.5f, 0});
    ExpectNear(p->transform().InverseTransformPoint(p->transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(TransformTest, ReparentKeepsWorldPoseUnlessAskedNotTo) {
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    GameObject* item = w.CreateObject("item");
    a->transform().localPosition = {1, 2, 3};
    a->transform().localRotation = Euler(0, 45, 0);
    item->transform().localPosition = {5, 0, 0};
    item->transform().localRotation = Euler(0, 10, 0);

    item->transform().SetParent(&a->transform());
    // By default SetParent rewrites the local pose so that the world pose stays put, although the
    // new parent is both moved and turned.
    ExpectNear(item->transform().position(), {5, 0, 0});
    EXPECT_LT(AngleBetween(item->transform().rotation(), Euler(0, 10, 0)), 0.01f);
    EXPECT_EQ(a->transform().childCount(), 1);

    Vec3 local = item->transform().localPosition;
    item->transform().SetParent(&b->transform(), false);
    // With false the local numbers are carried over untouched, so the world pose may change.
    ExpectNear(item->transform().localPosition, local);
    EXPECT_EQ(a->transform().childCount(), 0);

    // A parent cannot become its own descendant.
    b->transform().SetParent(&item->transform());
    // The item already hangs under b, so the request would close a loop. It is refused and b stays
    // a root.
    EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST(TransformTest, FindByPath) {
    World w;
    GameObject* root = w.CreateObject("Customer");
    GameObject* hips = w.CreateObject("Hips", &root->transform());
    GameObject* head = w.CreateObject("Head", &hips->transform());
    // The path starts below the object searched from, so it leaves out that object's own name.
    EXPECT_EQ(root->transform().Find("Hips/Head"), &head->transform());
    EXPECT_EQ(root->transform().Find("Hips/Nope"), nullptr);
    EXPECT_EQ(head->transform().root(), &root->transform());
}

TEST(LogTest, FormatsPlaceholdersAndBooleans) {
    Log::Clear();
    Log::Info("isAccepeted {0}", true);
    // Placeholders pick arguments by index, not by the order they appear in.
    Log::Warning("{1} then {0}", 1, "two");
    Log::Error("missing {3}", 1);
    Log::Info("The Cutscene Prefab variable is not found ");
    const auto& r = Log::Records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "isAccepeted True");
    EXPECT_EQ(r[1].text, "two then 1");
    EXPECT_EQ(r[1].level, LogLevel::Warning);
    EXPECT_EQ(r[2].text, "missing {3}") << "an unmatched placeholder stays as written";
    EXPECT_EQ(r[3].text, "The Cutscene Prefab variable is not found ");
    EXPECT_TRUE(Log::Contains("isAccepeted True"));
    // Counts the given level and those above it: one warning plus one error.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

TEST(RandomTest, RangesAndSeeding) {
    // Two generators with one seed run in lockstep, so any call on one needs the same call on the
    // other.
    Random a(42), b(42);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "upper bound is never returned";
        sawLow |= v == 0;
        float f = a.Range(0.5f, 1.0f);
        // The value is dropped; the call only keeps b's sequence level with a's.
        b.Range(0.5f, 1.0f);
        ASSERT_GE(f, 0.5f);
        // Unlike the integer form, the float range may return its upper bound.
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}
