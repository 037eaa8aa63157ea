/*
 * Feeds a fresh SkyVisibility made-up query answers in each test and checks what it decides, with
 * no renderer involved. Found reports how much sky passed and the view the query was asked with;
 * ShouldDraw then answers for the view about to be drawn. Both change or depend on state kept in
 * the object, so the order and number of calls is part of each test. A zero count hides the sky
 * only for a view close to the one it was asked with.
 */
#include "platform/render/sky_visibility.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace vr {
namespace {

const Mat4 kView(1);

// glm stores matrices by column, so m[3][0] is the x part of the translation.
Mat4 Moved(float by) {
    Mat4 m(1);
    m[3][0] = by;
    return m;
}

TEST(SkyVisibility, DrawnUntilAQueryFindsItHidden) {
    SkyVisibility sky;
    EXPECT_TRUE(sky.ShouldDraw(kView));
    sky.Found(12, kView);
    EXPECT_TRUE(sky.ShouldDraw(kView)) << "some sky passed: keep drawing";
    sky.Found(0, kView);
    EXPECT_FALSE(sky.ShouldDraw(kView));
    EXPECT_TRUE(sky.hidden());
}

TEST(SkyVisibility, AHiddenSkyIsLookedAtAgainEveryFewFrames) {
    SkyVisibility sky;
    sky.Found(0, kView);
    // No answer arrives between rounds, so three rounds show that the count starts over after each
    // recheck rather than running out once.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < SkyVisibility::kRecheckFrames; ++i)
            EXPECT_FALSE(sky.ShouldDraw(kView)) << "round " << round << " frame " << i;
        EXPECT_TRUE(sky.ShouldDraw(kView)) << "round " << round << ": the recheck";
        EXPECT_TRUE(sky.hidden()) << "still taken as hidden until the recheck's query answers";
    }
    sky.Found(3, kView);
    EXPECT_TRUE(sky.ShouldDraw(kView));
    EXPECT_FALSE(sky.hidden());
}

TEST(SkyVisibility, TurningOrMovingTheViewDrawsItAtOnce) {
    struct Case {
        const char* name;
        Mat4 view;
        bool drawn;
    } cases[] = {
        {"still", kView, false},
        {"within tolerance", Moved(SkyVisibility::kViewTolerance * 0.5f), false},
        {"moved", Moved(SkyVisibility::kViewTolerance * 2), true},
        {"turned", glm::rotate(Mat4(1), 0.1f, Vec3(0, 1, 0)), true},
    };
    for (const Case& c : cases) {
        SkyVisibility sky;
        sky.Found(0, kView);
        EXPECT_EQ(sky.ShouldDraw(c.view), c.drawn) << c.name;
        if (c.drawn) {
            EXPECT_TRUE(sky.ShouldDraw(c.view)) << c.name << ": drawn until a query of the new view answers";
        }
    }
}

TEST(SkyVisibility, ALateAnswerCountsForTheViewItWasAskedWith) {
    SkyVisibility sky;
    const Mat4 there = Moved(1);
    sky.Found(0, kView);
    EXPECT_TRUE(sky.ShouldDraw(there));
    // The query sent before the turn answers now: it says nothing about the view turned to.
    sky.Found(0, kView);
    EXPECT_TRUE(sky.ShouldDraw(there));
    sky.Found(0, there);
    EXPECT_FALSE(sky.ShouldDraw(there));
}

}  // namespace
}  // namespace vr
