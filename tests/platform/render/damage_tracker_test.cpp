/*
 * Checks which parts of the screen the tracker says must be redrawn when a scene changes between
 * frames. A test edits the scene, view or lens held by Stage, calls Frame to let the tracker
 * compare it with the frame before, then asks Since(n) what a buffer n frames old lacks. The
 * answer is either the full screen or a list of pixel boxes, which are compared with the boxes the
 * shapes project to. Tests call Frame twice before a change, because the first frame has no
 * predecessor and would report everything as damaged.
 */
#include "platform/render/damage_tracker.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace vr {
namespace {

constexpr int kW = 320, kH = 180;
const int kIds[8] = {};  // their addresses are the shapes' identities

// The scale is applied before the translation, so `size` never shifts the shape away from `at`.
Mat4 Placed(Vec3 at, float size = 0.5f) {
    return glm::scale(glm::translate(Mat4(1), at), Vec3(size));
}

InstanceData Shape(int id, Vec3 at, float size = 0.5f) {
    InstanceData d;
    d.model = Placed(at, size);
    d.color = Vec4(1, 0, 0, 1);
    d.lights = Vec4(-1);
    // Elements of one array have distinct addresses, so each id from 0 to 7 is its own identity.
    // No MeshRenderer stands behind the pointer: it may be compared but not read through.
    d.source = reinterpret_cast<const MeshRenderer*>(&kIds[id]);
    return d;
}

// A camera 10 m back looking at the origin; shapes around the origin.
struct Stage {
    // The eye is at z = 10 looking toward -Z, so anything with z above 10 is behind it.
    Mat4 view = glm::lookAt(Vec3(0, 0, 10), Vec3(0), Vec3(0, 1, 0));
    Mat4 proj = glm::perspective(glm::radians(60.0f), float(kW) / kH, 0.1f, 100.0f);
    RenderScene scene;
    DamageTracker tracker;

    Stage() {
        scene.batches.push_back(
            {MeshKey{}, {Shape(0, {-3, 1, 0}), Shape(1, {3, -1, 0}), Shape(2, {0, 0, -2})}});
        scene.pointLights.push_back({Vec3(0, 2, 2), 5, Vec3(1)});
    }
    void Frame() { tracker.Update(scene, view, proj, kW, kH); }
    PixelRect BoxOf(const InstanceData& d) const {
        PixelRect r;
        EXPECT_TRUE(ScreenBox(proj * view, d.model, kW, kH, r));
        return r;
    }
    // Every pixel of `r` lies in one of the region's boxes.
    static bool Covers(const DamageRegion& region, const PixelRect& r) {
        // A full region covers any box, so tests that care about the boxes themselves assert
        // `!region.full` first.
        if (region.full) return true;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                bool in = false;
                for (const PixelRect& b : region.rects)
                    in = in || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
                if (!in) return false;
            }
        return true;
    }
    // Pixels shared by two boxes would be counted twice, so this is the exact area only while the
    // boxes do not overlap.
    static int64_t Area(const DamageRegion& region) {
        int64_t a = 0;
        for (const PixelRect& b : region.rects) a += b.Area();
        return a;
    }
};

// The fixture is itself a Stage, so test bodies use its scene and tracker directly; tests that
// loop over cases build a fresh Stage for each one instead.
struct DamageTrackerTest : ::testing::Test, Stage {};

TEST_F(DamageTrackerTest, AStillSceneNeedsNothingRedrawnAfterItsFirstFrame) {
    Frame();
    EXPECT_TRUE(tracker.Since(1).full) << "nothing to compare the first frame with";
    Frame();
    DamageRegion region = tracker.Since(1);
    EXPECT_FALSE(region.full);
    EXPECT_TRUE(region.rects.empty());
    EXPECT_TRUE(tracker.Since(0).full) << "a buffer of unknown age is drawn whole";
    // Only two frames have been drawn, so a buffer two frames old predates the first. After the
    // third frame the same question spans two still frames and gets an empty list.
    EXPECT_TRUE(tracker.Since(2).full) << "a buffer from before the first frame";
    Frame();
    EXPECT_FALSE(tracker.Since(2).full);
    EXPECT_TRUE(tracker.Since(2).rects.empty());
    EXPECT_TRUE(tracker.Since(DamageTracker::kHistory + 1).full) << "older than remembered";
}

TEST_F(DamageTrackerTest, AMovedShapeDamagesWhereItWasAndWhereItIsOnly) {
    Frame();
    Frame();
    // A copy, not a reference: the next line overwrites the model, and the old place is needed for
    // the check.
    const InstanceData before = scene.batches[0].instances[0];
    scene.batches[0].instances[0].model = Placed({-2, 1.5f, 0});
    Frame();
    DamageRegion region = tracker.Since(1);
    ASSERT_FALSE(region.full);
    EXPECT_TRUE(Covers(region, BoxOf(before)));
    EXPECT_TRUE(Covers(region, BoxOf(scene.batches[0].instances[0])));
    // A quarter of the screen is 320 * 180 / 4 = 14400 pixels.
    EXPECT_LT(Area(region), int64_t(kW) * kH / 4) << "the shapes that held still are not redrawn";
    PixelRect still = BoxOf(scene.batches[0].instances[1]);
    for (const PixelRect& b : region.rects) EXPECT_FALSE(b.Overlaps(still));
}

TEST_F(DamageTrackerTest, ChangesBesidesPlaceDamageTheShape) {
    struct Case {
        const char* name;
        void (*change)(RenderScene&);
    } cases[] = {
        {"colour", [](RenderScene& s) { s.batches[0].instances[1].color.y = 0.5f; }},
        {"glow", [](RenderScene& s) { s.batches[0].instances[1].extra.x = 1; }},
        {"lights reaching it", [](RenderScene& s) { s.batches[0].instances[1].lights.x = 0; }},
        {"mesh",
         [](RenderScene& s) {
             // Copied out before the erase, which moves shape 2 into this slot. Source, place and
             // colour stay the same, so only the mesh differs.
             InstanceData d = s.batches[0].instances[1];
             s.batches[0].instances.erase(s.batches[0].instances.begin() + 1);
             s.batches.push_back({MeshKeyFor(MeshShape::Sphere, 12), {d}});
         }},
        {"gone", [](RenderScene& s) { s.batches[0].instances.erase(s.batches[0].instances.begin() + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage t;
        t.Frame();
        t.Frame();
        // Measured before the change, since in the "mesh" and "gone" cases index 1 holds another
        // shape afterwards.
        const PixelRect box = t.BoxOf(t.scene.batches[0].instances[1]);
        c.change(t.scene);
        t.Frame();
        DamageRegion region = t.tracker.Since(1);
        ASSERT_FALSE(region.full);
        EXPECT_FALSE(region.rects.empty());
        EXPECT_TRUE(Covers(region, box));
    }
}

TEST_F(DamageTrackerTest, ChangesToTheWholeViewRedrawEverything) {
    struct Case {
        const char* name;
        void (*change)(Stage&);
    } cases[] = {
        {"camera turned", [](Stage& t) { t.view = glm::rotate(t.view, 0.01f, Vec3(0, 1, 0)); }},
        {"lens", [](Stage& t) { t.proj = glm::perspective(glm::radians(50.0f), 16.0f / 9, 0.1f, 100.0f); }},
        {"eye", [](Stage& t) { t.scene.eye.x += 0.1f; }},
        {"fog", [](Stage& t) { t.scene.look.fogEnd += 1; }},
        {"ambient", [](Stage& t) { t.scene.look.ambient.x += 0.1f; }},
        {"a light flickered", [](Stage& t) { t.scene.pointLights[0].color *= 0.9f; }},
        {"a light went out", [](Stage& t) { t.scene.pointLights.clear(); }},
        {"a shape reaches behind the eye",
         [](Stage& t) {
             // Size 4 around z = 9 spans z = 7 to 11, so the shape straddles the eye at z = 10 in
             // the middle of the view.
             t.scene.batches[0].instances[2].model = Placed({0, 0, 9}, 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage t;
        t.Frame();
        t.Frame();
        c.change(t);
        t.Frame();
        EXPECT_TRUE(t.tracker.Since(1).full);
        t.Frame();
        EXPECT_FALSE(t.tracker.Since(1).full) << "back to boxes once it holds still again";
        // Age 1 compares two equal frames, but age 2 still includes the frame that changed.
        EXPECT_TRUE(t.tracker.Since(2).full) << "a buffer from before the change";
    }
}

TEST_F(DamageTrackerTest, AShapeReachingPastTheEyeDamagesOnlyTheSideItShowsOn) {
    Frame();
    Frame();
    // Beside the camera, from in front of it to well behind it.
    scene.batches[0].instances[1].model =
        glm::scale(glm::translate(Mat4(1), Vec3(2, 0, 9)), Vec3(0.5f, 0.5f, 6));
    Frame();
    DamageRegion region = tracker.Since(1);
    ASSERT_FALSE(region.full);
    ASSERT_FALSE(region.rects.empty());
    // The shape spans x = 1.75 to 2.25 and z = 6 to 12, all right of the view's axis, and its old
    // place at x = 3 was too. So no damage may start left of column 160.
    for (const PixelRect& b : region.rects) EXPECT_GE(b.x0, kW / 2) << "the left of the screen is untouched";
    PixelRect r;
    EXPECT_TRUE(ScreenBox(proj * view, glm::translate(Mat4(1), Vec3(0, 0, 20)), kW, kH, r));
    EXPECT_TRUE(r.Empty()) << "wholly behind the eye";
}

TEST_F(DamageTrackerTest, OlderBuffersGetTheDamageOfEveryFrameSince) {
    Frame();
    Frame();
    const PixelRect first = BoxOf(scene.batches[0].instances[0]);
    scene.batches[0].instances[0].model = Placed({-3, 2, 0});
    Frame();
    const PixelRect second = BoxOf(scene.batches[0].instances[1]);
    scene.batches[0].instances[1].model = Placed({3, -2, 0});
    Frame();
    EXPECT_TRUE(Covers(tracker.Since(2), first));
    EXPECT_TRUE(Covers(tracker.Since(2), second));
    // The first move belongs to the frame before last, so it is in the damage for age 2 and not in
    // that for age 1.
    EXPECT_FALSE(Covers(tracker.Since(1), first)) << "last frame's buffer already shows the first move";
    // Takes effect without another Frame: even the newest buffer must then be drawn whole.
    tracker.MarkWhole();
    EXPECT_TRUE(tracker.Since(1).full);
}

TEST_F(DamageTrackerTest, ScatteredChangesBecomeAFewBoxesThatDoNotOverlap) {
    scene.batches[0].instances.clear();
    // The centres run from x = -6 to 5.9, alternating between y = -2.5 and 2.5, and use all eight
    // identities.
    for (int i = 0; i < 8; ++i)
        scene.batches[0].instances.push_back(Shape(i, {-6.0f + 1.7f * i, (i % 2) ? 2.5f : -2.5f, 0}, 0.3f));
    Frame();
    Frame();
    std::vector<PixelRect> before;
    for (InstanceData& d : scene.batches[0].instances) {
        before.push_back(BoxOf(d));
        // The shift is applied inside the shape's own scale, so 0.2 * 0.3 moves it 0.06 units,
        // about one pixel at this distance.
        d.model = glm::translate(d.model, Vec3(0, 0.2f, 0));
    }
    Frame();
    DamageRegion region = tracker.Since(1);
    ASSERT_FALSE(region.full);
    EXPECT_LE(region.rects.size(), size_t(DamageTracker::kMaxRects));
    for (size_t i = 0; i < region.rects.size(); ++i)
        for (size_t j = i + 1; j < region.rects.size(); ++j)
            EXPECT_FALSE(region.rects[i].Overlaps(region.rects[j])) << i << " and " << j;
    for (size_t i = 0; i < before.size(); ++i) {
        // Joining boxes may add area but must not lose any: both the old and the new place of each
        // shape stay covered.
        EXPECT_TRUE(Covers(region, before[i])) << i;
        EXPECT_TRUE(Covers(region, BoxOf(scene.batches[0].instances[i]))) << i;
    }
}

TEST_F(DamageTrackerTest, ParticlesAndHullsAreFollowedToo) {
    // The hull carries the same source as shape 1, so the two must be told apart by more than that
    // pointer for a still scene to stay free of damage.
    scene.outlines.push_back({MeshKey{}, {scene.batches[0].instances[1]}});
    scene.outlines[0].instances[0].extra.w = 0.05f;
    Frame();
    Frame();
    EXPECT_TRUE(tracker.Since(1).rects.empty());
    scene.additiveParticles.push_back({Vec4(1, 1, 0, 0.3f), Vec4(1)});
    Frame();
    DamageRegion region = tracker.Since(1);
    ASSERT_FALSE(region.full);
    EXPECT_FALSE(region.rects.empty());
    Frame();
    EXPECT_TRUE(tracker.Since(1).rects.empty()) << "a particle that holds still";
    scene.outlines.clear();  // the outline goes off: its rim must be drawn away
    Frame();
    // The shape under the hull did not change, so this damage comes from the vanished hull alone.
    region = tracker.Since(1);
    ASSERT_FALSE(region.full);
    EXPECT_TRUE(Covers(region, BoxOf(scene.batches[0].instances[1])));
}

}  // namespace
}  // namespace vr
