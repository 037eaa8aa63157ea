#include "platform/render/occlusion_visibility.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace vr {
namespace {

const Mat4 kView(1), kModel(1);
const int kA = 0, kB = 0;  // two shapes; their addresses are their identities

Mat4 Shifted(const Mat4& m, float by) {
    Mat4 out = m;
    out[3][0] += by;
    return out;
}

// Runs one frame: returns whether `id` is drawn.
bool Frame(OcclusionVisibility& v, const void* id, const Mat4& view = kView, const Mat4& model = kModel) {
    v.BeginFrame(view);
    bool drawn = v.ShouldDraw(id, model);
    v.EndFrame();
    return drawn;
}

TEST(OcclusionVisibility, LeftOutOnlyWhileTheFindingStillHolds) {
    struct Case {
        const char* name;
        uint64_t samples;
        Mat4 view, model;
        bool drawn;
    } cases[] = {
        {"hidden, nothing moved", 0, kView, kModel, false},
        {"some samples passed", 5, kView, kModel, true},
        {"view within tolerance", 0, Shifted(kView, OcclusionVisibility::kViewTolerance * 0.5f), kModel,
         false},
        {"view moved", 0, Shifted(kView, OcclusionVisibility::kViewTolerance * 2), kModel, true},
        {"view turned", 0, glm::rotate(kView, 0.1f, Vec3(0, 1, 0)), kModel, true},
        {"shape moved", 0, kView, Shifted(kModel, 0.01f), true},
        {"shape grew", 0, kView, glm::scale(kModel, Vec3(1.01f)), true},
    };
    for (const Case& c : cases) {
        OcclusionVisibility v;
        EXPECT_TRUE(Frame(v, &kA)) << c.name << ": a newcomer is drawn";
        v.Found(&kA, c.samples, kView, kModel);
        EXPECT_EQ(Frame(v, &kA, c.view, c.model), c.drawn) << c.name;
        // Another shape's finding says nothing about this one.
        EXPECT_TRUE(Frame(v, &kB, c.view, c.model)) << c.name;
    }
}

TEST(OcclusionVisibility, EachShapeIsTestedEveryFewFramesAndNeverTwiceAtOnce) {
    OcclusionVisibility v;
    // Shapes 1..9 are found hidden, 10.. in view; shape 0's answers never come.
    constexpr int kShapes = 20, kRounds = 3, kFirstInView = 10;
    int ids[kShapes];
    int tests[kShapes] = {}, perFrameMost = 0;
    for (int f = 0; f < kRounds * OcclusionVisibility::kVisibleRecheckFrames; ++f) {
        v.BeginFrame(kView);
        int thisFrame = 0;
        for (int i = 0; i < kShapes; ++i) {
            v.ShouldDraw(&ids[i], kModel);
            if (!v.ShouldTest(&ids[i])) continue;
            ++tests[i], ++thisFrame;
            EXPECT_FALSE(v.ShouldTest(&ids[i])) << "a second test of shape " << i << " in frame " << f;
            if (i > 0) v.Found(&ids[i], i < kFirstInView ? 0 : 1, kView, kModel);
        }
        v.EndFrame();
        perFrameMost = std::max(perFrameMost, thisFrame);
    }
    EXPECT_EQ(tests[0], 1) << "no new test while one is in flight";
    const int perRound = OcclusionVisibility::kVisibleRecheckFrames / OcclusionVisibility::kRecheckFrames;
    // A shape found hidden is looked at again more often than one in view, which mostly stays so;
    // the first test of each comes as soon as a hidden one's would.
    for (int i = 1; i < kShapes; ++i)
        EXPECT_EQ(tests[i], i < kFirstInView ? kRounds * perRound : kRounds + 1) << "shape " << i;
    // Spread over the frames rather than all at once.
    EXPECT_LE(perFrameMost, 3);

    v.Lost(&ids[0]);
    int after = 0;
    for (int f = 0; f < OcclusionVisibility::kVisibleRecheckFrames; ++f) {
        v.BeginFrame(kView);
        after += v.ShouldTest(&ids[0]) ? 1 : 0;
        v.EndFrame();
    }
    EXPECT_EQ(after, 1) << "a lost test frees the shape for the next one";
}

TEST(OcclusionVisibility, AShapeGoneForLongIsForgottenAndComesBackDrawn) {
    OcclusionVisibility v;
    Frame(v, &kA);
    v.Found(&kA, 0, kView, kModel);
    EXPECT_FALSE(Frame(v, &kA));
    for (int f = 0; f <= OcclusionVisibility::kForgetFrames; ++f) Frame(v, &kB);
    EXPECT_EQ(v.tracked(), 1u);
    // A new shape may have taken the old one's address: it starts out drawn.
    EXPECT_TRUE(Frame(v, &kA));
}

}  // namespace
}  // namespace vr
