// Rect layout: anchors, pivot, size and offset on the 1920x1080 reference, scaled to the screen.
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace vr::uitest {
namespace {

// Works out rectangles by hand and checks that the layout arrives at them. A table of anchor
// set-ups runs on three screen sizes through one parameterised test, and the canvas scale is
// tested by itself for each match mode. The remaining tests cover nesting, scaling of a parent and
// which objects get no layout. Lengths are set in reference pixels and expected in screen pixels,
// with y growing downwards.
struct LayoutCase {
    const char* what;
    // Anchors are fractions of the parent's rectangle, with (0, 0) at its top left. sizeDelta is
    // added to the span between them, and anchoredPosition moves the pivot, itself a fraction of
    // the box.
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Portrait scales by 1080 / 1920 = 0.5625, which makes the canvas 1920 x 3413.33 reference
    // pixels. A centred box therefore has its middle at y = 960 on screen.
    Rect at1080p, at720p, portrait;  // 1920x1080, 1280x720, 1080x1920 (Expand)
};

// The last row, traced at 1920x1080: the anchor (960, 540) plus (-100, -50) puts the pivot at
// (860, 490). The pivot is a quarter of 400 from the left and three quarters of 200 from the top,
// so the box starts at (760, 340). In the stretched row the span of 1920 less 40 leaves 1880, from
// 20 to 1900.
const LayoutCase kLayoutCases[] = {
    {"centred",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {200, 100},
     {{860, 490}, {1060, 590}},
     {{573.333f, 326.667f}, {706.667f, 393.333f}},
     {{483.75f, 931.875f}, {596.25f, 988.125f}}},
    {"top-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {20, 30},
     {200, 100},
     {{20, 30}, {220, 130}},
     {{13.333f, 20}, {146.667f, 86.667f}},
     {{11.25f, 16.875f}, {123.75f, 73.125f}}},
    {"bottom-right corner, inset",
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -20},
     {300, 80},
     {{1600, 980}, {1900, 1060}},
     {{1066.667f, 653.333f}, {1266.667f, 706.667f}},
     {{900, 1863.75f}, {1068.75f, 1908.75f}}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-40, -40},
     {{20, 20}, {1900, 1060}},
     {{13.333f, 13.333f}, {1266.667f, 706.667f}},
     {{11.25f, 11.25f}, {1068.75f, 1908.75f}}},
    {"top bar",
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 0},
     {0, 120},
     {{0, 0}, {1920, 120}},
     {{0, 0}, {1280, 80}},
     {{0, 0}, {1080, 67.5f}}},
    {"pivot off centre, offset up-left",
     {.5f, .5f},
     {.5f, .5f},
     {.25f, .75f},
     {-100, -50},
     {400, 200},
     {{760, 340}, {1160, 540}},
     {{506.667f, 226.667f}, {773.333f, 360}},
     {{427.5f, 847.5f}, {652.5f, 960}}},
};

// Adds a table row as the parameter to the usual fixture, so each row gets a world of its own.
class LayoutTable : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, RectOnEachScreen) {
    const LayoutCase& c = GetParam();
    GameObject* go = world.CreateObject("Box", &canvas->gameObject()->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;

    const std::pair<Vec2, Rect> screens[] = {
        {{1920, 1080}, c.at1080p}, {{1280, 720}, c.at720p}, {{1080, 1920}, c.portrait}};
    // The same object is laid out at three sizes in turn, so each layout must fully replace the
    // one before.
    for (const auto& [screen, expected] : screens) {
        SCOPED_TRACE(::testing::Message() << c.what << " at " << screen.x << "x" << screen.y);
        ui->SetScreenSize(screen.x, screen.y);
        ui->Layout();
        ExpectRectNear(rt->screenRect(), expected);
    }
}

// Makes one test of each row; a TEST_P has no cases to run without it.
INSTANTIATE_TEST_SUITE_P(Anchors, LayoutTable, ::testing::ValuesIn(kLayoutCases));

TEST(CanvasScale, MatchModes) {
    // For 1080x1920 the width ratio is 0.5625 and the height ratio 1.77778. Expand takes the
    // smaller, Shrink the larger. A match of 0 means width and 1 means height, and at 0.5 the
    // result is sqrt(0.5625 * 1.77778) = 1.
    struct Case {
        ScreenMatchMode mode;
        float match;
        Vec2 screen;
        float expected;
    } cases[] = {
        {ScreenMatchMode::Expand, 0, {1280, 720}, 2.0f / 3},
        {ScreenMatchMode::Expand, 0, {1080, 1920}, 0.5625f},
        {ScreenMatchMode::Shrink, 0, {1080, 1920}, 1.77778f},
        {ScreenMatchMode::MatchWidthOrHeight, 0, {1080, 1920}, 0.5625f},
        {ScreenMatchMode::MatchWidthOrHeight, 1, {1080, 1920}, 1.77778f},
        {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {1080, 1920}, 1},  // geometric mean
        {ScreenMatchMode::Expand, 0, {2560, 1080}, 1},                 // ultra-wide keeps the height
    };
    // Needs no GameObject or world: the scale depends on the canvas's settings and the screen
    // passed in.
    Canvas c;
    for (const Case& k : cases) {
        c.screenMatchMode = k.mode;
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFor(k.screen), k.expected, 1e-4f) << static_cast<int>(k.mode) << " " << k.match;
    }
}

TEST_F(UiFixture, NestedRectsFollowTheirParentsAndItsScale) {
    GameObject* panel = Box("Panel", {100, 100}, {800, 600});
    GameObject* inner = world.CreateObject("Inner", &panel->transform());
    auto* rt = inner->AddComponent<RectTransform>();
    rt->anchorMin = {0.5f, 0};
    rt->anchorMax = {1, 1};
    // The anchors span the panel's right half, (500, 100) to (900, 700). Taking 20 off each
    // dimension about the centre leaves (510, 110) to (890, 690).
    rt->sizeDelta = {-20, -20};
    // An object without a RectTransform hands its parent's rectangle down.
    GameObject* group = world.CreateObject("Group", &panel->transform());
    GameObject* badge = Box("Badge", {0, 0}, {50, 50}, group);
    auto* badgeRt = badge->GetComponent<RectTransform>();
    // Pins Badge to the bottom-right corner of the rectangle that Group passes on, which is the
    // panel's, (900, 700).
    badgeRt->anchorMin = badgeRt->anchorMax = badgeRt->pivot = {1, 1};

    ui->Layout();
    ExpectRectNear(panel->GetComponent<RectTransform>()->screenRect(), {{100, 100}, {900, 700}});
    ExpectRectNear(rt->screenRect(), {{510, 110}, {890, 690}});
    ExpectRectNear(badgeRt->screenRect(), {{850, 650}, {900, 700}});

    ui->SetScreenSize(1280, 720);
    ui->Layout();
    ExpectRectNear(rt->screenRect(), {{340, 73.333f}, {593.333f, 460}});

    // Half scale about the panel's top-left pivot shrinks the panel and everything in it.
    ui->SetScreenSize(1920, 1080);
    // Distances from the panel's corner at (100, 100) are halved: Inner's left edge goes from 510
    // to 100 + 410 / 2 = 305.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    ui->Layout();
    ExpectRectNear(panel->GetComponent<RectTransform>()->screenRect(), {{100, 100}, {500, 400}});
    ExpectRectNear(rt->screenRect(), {{305, 105}, {495, 395}});
    // Inner has no scale of its own; it takes on its parent's half.
    EXPECT_FLOAT_EQ(rt->pixelScale().x, 0.5f);
}

TEST_F(UiFixture, InactiveBranchesAndCanvaslessObjectsAreNotLaidOut) {
    GameObject* shown = Box("Shown", {0, 0}, {10, 10});
    GameObject* hidden = Box("Hidden", {0, 0}, {10, 10});
    hidden->SetActive(false);
    GameObject* loose = world.CreateObject("Loose");
    // A root object with no Canvas above it: active, but with no canvas to give it a rectangle.
    auto* looseRt = loose->AddComponent<RectTransform>();
    ui->Layout();
    EXPECT_TRUE(shown->GetComponent<RectTransform>()->laidOut());
    EXPECT_FALSE(hidden->GetComponent<RectTransform>()->laidOut());
    EXPECT_FALSE(looseRt->laidOut());
}

}  // namespace
}  // namespace vr::uitest
