// The UI renderer through a real GL context (SDL's offscreen driver, llvmpipe): which program
// draws what, and that regrouping the draws keeps the picture of drawing in order.
#include "app/window/ui_gl_renderer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/window/ui_shapes.h"
#include "platform/render/gl/offscreen_context.h"

namespace vr::app {
namespace {

constexpr int kWidth = 256, kHeight = 96;

// Colour only: alpha is read back with the pixels but takes no part in comparisons.
struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// Lets GoogleTest print a readable colour when a comparison fails. It has to sit in the same
// namespace as Pixel to be found.
std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << ")";
}

constexpr Pixel kBlack{0, 0, 0}, kRed{200, 40, 40}, kGreen{40, 200, 40}, kBlue{40, 40, 200};

ImU32 Col(Pixel p) {
    return IM_COL32(p.r, p.g, p.b, 255);
}

class UiGlRendererTest : public ::testing::Test {
protected:
    // One context and one renderer serve the whole suite. If the context cannot be created, only
    // skipWhy_ is set and renderer_ stays null, so SetUp must skip before it looks at ready_ or
    // the renderer's error.
    static void SetUpTestSuite() {
        context_ = new OffscreenContext;
        if (!context_->Create(kWidth, kHeight)) {
            skipWhy_ = new std::string(context_->error());
            return;
        }
        imgui_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {float(kWidth), float(kHeight)};
        renderer_ = new UiGlRenderer;
        ready_ = renderer_->Init();
        renderer_->KeepStats();
    }
    static void TearDownTestSuite() {
        // The renderer goes before the GL context, since its GL objects belong to that context.
        // The ImGui context is guarded because ImGui takes a null argument to mean the current
        // context, while deleting a null pointer does nothing.
        delete renderer_;
        if (imgui_) ImGui::DestroyContext(imgui_);
        delete context_;
        delete skipWhy_;
        renderer_ = nullptr;
        imgui_ = nullptr;
        context_ = nullptr;
        skipWhy_ = nullptr;
    }
    void SetUp() override {
        if (skipWhy_) GTEST_SKIP() << "no GL context: " << *skipWhy_;
        ASSERT_TRUE(ready_) << renderer_->error();
    }

    // One frame over black; `frame` is what this frame's stats added, by program. With `boxes`
    // (x, y, width, height, GL rows from the bottom) only those are drawn into.
    void Draw(const std::function<void(ImDrawList*)>& paint, std::vector<std::array<int, 4>> boxes = {}) {
        // The renderer's totals keep growing across frames and tests, so they are copied before
        // the frame and subtracted after it to get this frame's share.
        const UiGlStats& stats = *renderer_->stats();
        UiGlStats::Totals before[UiGlStats::kPrograms];
        for (int p = 0; p < UiGlStats::kPrograms; ++p) before[p] = stats.Of(p);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        paint(ImGui::GetBackgroundDrawList());
        ImGui::Render();
        // An empty list here means no limit at all. Calling LimitTo with an empty list means draw
        // nothing, so a test of that case cannot go through Draw.
        if (!boxes.empty()) renderer_->LimitTo(std::move(boxes));
        renderer_->Render(ImGui::GetDrawData(), kWidth, kHeight);
        // The renderer is shared, so a limit left in place would carry over into the next frame or
        // test.
        renderer_->Unlimited();
        pixels.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (int p = 0; p < UiGlStats::kPrograms; ++p) {
            frame[p].samples = stats.Of(p).samples - before[p].samples;
            frame[p].triangles = stats.Of(p).triangles - before[p].triangles;
            frame[p].draws = stats.Of(p).draws - before[p].draws;
        }
    }
    // x from the left, y from the top.
    Pixel At(int x, int y) const {
        // Read-back rows start at the bottom, so y is flipped: At(0, 0) reads row 95, which starts
        // at byte 95 * 256 * 4 = 97280.
        size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The value of a UiKind doubles as the index of its program in the stats, which is what these
    // three accessors rely on. They describe only the latest Draw.
    const UiGlStats::Totals& Flat() const { return frame[static_cast<int>(UiKind::Flat)]; }
    const UiGlStats::Totals& Shape() const { return frame[static_cast<int>(UiKind::Shape)]; }
    const UiGlStats::Totals& Text() const { return frame[static_cast<int>(UiKind::Atlas)]; }

    std::vector<uint8_t> pixels;
    UiGlStats::Totals frame[UiGlStats::kPrograms];
    static inline OffscreenContext* context_ = nullptr;
    static inline ImGuiContext* imgui_ = nullptr;
    static inline UiGlRenderer* renderer_ = nullptr;
    static inline std::string* skipWhy_ = nullptr;
    static inline bool ready_ = false;
};

// A pixel is filled when its centre is inside, so a panel from 10 to 90 covers columns 10 to 89.
// The checks on both sides of each edge and the count of 80 * 50 samples catch a panel that is off
// by one or softened at its border.
TEST_F(UiGlRendererTest, PlainPanelGoesToTheFlatProgramWithItsExactColour) {
    Draw([](ImDrawList* dl) { FillRoundRect(dl, {10, 10}, {90, 60}, Col(kRed), 0); });
    EXPECT_EQ(At(50, 30), kRed);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(89, 59), kRed);
    EXPECT_EQ(At(9, 30), kBlack);
    EXPECT_EQ(At(90, 30), kBlack);
    EXPECT_EQ(Flat().samples, 80u * 50u);
    EXPECT_EQ(Shape().draws + Text().draws, 0u);
}

TEST_F(UiGlRendererTest, RoundedPanelShadesOnlyItsCornersAsShapes) {
    Draw([](ImDrawList* dl) { FillRoundRect(dl, {0, 0}, {96, 64}, Col(kRed), 8); });
    EXPECT_EQ(At(48, 32), kRed);
    EXPECT_EQ(At(0, 32), kRed) << "the straight left edge";
    EXPECT_EQ(At(0, 0), kBlack) << "outside the top left curve";
    EXPECT_EQ(At(95, 63), kBlack) << "outside the bottom right curve";
    EXPECT_EQ(At(96, 32), kBlack);
    // The centre of this pixel is (2.5, 2.5) and the corner's circle is centred on (8, 8), which
    // puts them about 7.78 apart. That is within half a pixel of the radius 8, so the coverage is
    // neither none nor full.
    const Pixel edge = At(2, 2);  // on the curve: partly covered
    EXPECT_GT(edge.r, 0);
    EXPECT_LT(edge.r, kRed.r);
    EXPECT_EQ(Flat().triangles, 6u) << "the cross of three rectangles";
    EXPECT_EQ(Shape().triangles, 8u) << "a quad in each corner";
    // The cross and the corner quads have to tile the panel's 6144 pixels. A gap would lower the
    // sum and an overlap would raise it, and an overlap would also show as a darker patch in a
    // translucent panel.
    EXPECT_EQ(Flat().samples + Shape().samples, 96u * 64u) << "no pixel drawn twice";
}

TEST_F(UiGlRendererTest, SmallRoundedPanelIsOneShapeDraw) {
    // Too little plain inside to pay for a program switch of its own.
    Draw([](ImDrawList* dl) { FillRoundRect(dl, {10, 10}, {50, 40}, Col(kRed), 8); });
    EXPECT_EQ(Flat().draws, 0u);
    EXPECT_EQ(Shape().draws, 1u);
    // The samples are the full 40 by 30 rectangle, corners included: the pixel at (10, 10) is
    // counted although it ends up black.
    EXPECT_EQ(Shape().samples, 40u * 30u);
    EXPECT_EQ(At(30, 25), kRed);
    EXPECT_EQ(At(10, 10), kBlack);
}

TEST_F(UiGlRendererTest, RegroupedDrawsKeepThePaintingOrder) {
    // Each later piece covers part of the one before, in another program each time.
    Draw([](ImDrawList* dl) {
        FillRoundRect(dl, {0, 0}, {96, 64}, Col(kRed), 0);
        FillDisc(dl, {48, 32}, 20, Col(kGreen));
        dl->AddText(nullptr, 26, {30, 19}, IM_COL32_WHITE, "MM");
        FillRoundRect(dl, {44, 0}, {120, 64}, Col(kBlue), 0);
    });
    EXPECT_EQ(At(5, 5), kRed);
    EXPECT_EQ(At(42, 50), kGreen) << "the disc over the panel";
    // The scan stops at x 44, where the blue panel starts to cover the text. Neither the red panel
    // nor the green disc has both red and green above 220, so only the white glyphs can pass.
    bool textShows = false;
    for (int y = 19; y < 45; ++y)
        for (int x = 30; x < 44; ++x) textShows |= At(x, y).r > 220 && At(x, y).g > 220;
    EXPECT_TRUE(textShows) << "the text over the disc";
    for (int y = 0; y < 64; ++y)
        for (int x = 44; x < 120; ++x)
            ASSERT_EQ(At(x, y), kBlue) << "the last panel over all, at " << x << "," << y;
    // The blue panel overlaps the disc and the text, so it cannot join the first flat draw without
    // going under them.
    EXPECT_EQ(Flat().draws, 2u) << "the panels, either side of the disc and text";
    EXPECT_GT(Shape().draws, 0u);
    EXPECT_GT(Text().draws, 0u);
}

// The panels start at x 4, 88 and 172 and are 80 wide, so there are 4 pixels between them. Each
// text overlaps only its own panel, which allows all panels to be drawn first and all texts after
// them.
TEST_F(UiGlRendererTest, PanelsApartShareOneDrawPerProgram) {
    Draw([](ImDrawList* dl) {
        for (int i = 0; i < 3; ++i) {
            const float x = 4 + i * 84.0f;
            FillRoundRect(dl, {x, 4}, {x + 80, 90}, Col(kBlue), 0);
            dl->AddText(nullptr, 13, {x + 4, 20}, IM_COL32_WHITE, "ab");
        }
    });
    EXPECT_EQ(Flat().draws, 1u);
    EXPECT_EQ(Text().draws, 1u);
    EXPECT_EQ(Flat().samples, 3u * 80u * 86u);
    EXPECT_EQ(At(6, 80), kBlue);
    EXPECT_EQ(At(250, 80), kBlue);
}

TEST_F(UiGlRendererTest, ClipRectsStillClipOncePiecesShareADraw) {
    Draw([](ImDrawList* dl) {
        FillRoundRect(dl, {0, 0}, {80, 96}, Col(kRed), 0);
        dl->PushClipRect({100, 10}, {180, 80});
        FillRoundRect(dl, {80, 0}, {256, 96}, Col(kGreen), 0);
        dl->PopClipRect();
    });
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(120, 20), kGreen);
    EXPECT_EQ(At(90, 20), kBlack) << "left of the clip rect";
    EXPECT_EQ(At(120, 85), kBlack) << "below the clip rect";
    EXPECT_EQ(Flat().draws, 2u) << "one per clip rect";
    // The second panel spans x 80 to 256 but is cut to the clip rect, 80 by 70 pixels, so its
    // samples show that clipping happens before shading is counted.
    EXPECT_EQ(Flat().samples, 80u * 96u + 80u * 70u);
}

TEST_F(UiGlRendererTest, DrawnIntoBoxesTheUiIsTheWholeFramesInsideThemAndNothingElse) {
    // Pieces of every program, overlapping in painting order, and two lines of text apart.
    auto paint = [](ImDrawList* dl) {
        FillRoundRect(dl, {4, 4}, {120, 90}, IM_COL32(200, 40, 40, 200), 10);
        FillDisc(dl, {60, 46}, 24, IM_COL32(40, 200, 40, 160));
        dl->AddText(nullptr, 26, {30, 33}, IM_COL32_WHITE, "MW");
        StrokeLine(dl, {10, 80}, {110, 10}, IM_COL32(40, 40, 200, 220), 5);
        FillRoundRect(dl, {90, 20}, {150, 70}, IM_COL32(250, 250, 40, 120), 6);
        dl->AddText(nullptr, 20, {170, 10}, IM_COL32_WHITE, "top line");
        dl->AddText(nullptr, 20, {170, 60}, IM_COL32_WHITE, "low line");
    };
    Draw(paint);
    // Copies, because the next Draw overwrites both pixels and the frame stats.
    const std::vector<uint8_t> whole = pixels;
    const uint64_t wholeText = Text().triangles;
    // Two boxes: one across the first text, the disc, the stroke and both panels, one over the
    // start of the top line; the bottom line reaches neither.
    const std::vector<std::array<int, 4>> boxes = {{28, kHeight - 70, 70, 40}, {168, kHeight - 32, 40, 24}};
    Draw(paint, boxes);
    // Takes GL rows, like the boxes and the read-back. The first box starts at GL row 26 and is 40
    // high, which is y 30 to 69 from the top. The second covers y 8 to 31.
    auto inside = [&](int x, int glY) {
        for (const auto& b : boxes)
            if (x >= b[0] && x < b[0] + b[2] && glY >= b[1] && glY < b[1] + b[3]) return true;
        return false;
    };
    int shown = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            const Pixel got{pixels[i], pixels[i + 1], pixels[i + 2]};
            // Draw clears to black first, so anything drawn outside the boxes shows up as a pixel
            // that is not black. Inside them even the blended colours must match the whole frame
            // exactly.
            const Pixel want = inside(x, y) ? Pixel{whole[i], whole[i + 1], whole[i + 2]} : kBlack;
            ASSERT_EQ(got, want) << "at " << x << "," << kHeight - 1 - y
                                 << (inside(x, y) ? " inside" : " outside");
            shown += got != kBlack;
        }
    // The boxes hold 70 * 40 + 40 * 24 = 3760 pixels. Requiring more than 2000 lit ones keeps the
    // comparison from passing on an almost empty picture.
    EXPECT_GT(shown, 2000) << "the boxes are mostly covered";
    // A scissor alone would leave the number of submitted triangles unchanged, so the drop has to
    // come from leaving them out before the draw.
    EXPECT_LT(Text().triangles, wholeText / 2) << "text away from the boxes is left out, not only scissored";
}

// A kept frame whose picture did not change gets no boxes: its translucent panels must not be
// painted over themselves again, or each frame would darken them until they were opaque.
TEST_F(UiGlRendererTest, NoBoxesLeaveAKeptFrameAsItWas) {
    auto paint = [](ImDrawList* dl) {
        FillRoundRect(dl, {4, 4}, {120, 90}, IM_COL32(255, 255, 255, 34), 10);
        FillDisc(dl, {160, 46}, 30, IM_COL32(255, 0, 0, 34));
    };
    Draw(paint);
    const std::vector<uint8_t> once = pixels;
    // White at alpha 34 over black gives about 34. A second coat would bring it to about 63, so a
    // repaint is large enough to show in the comparison below.
    ASSERT_LT(At(60, 46).r, 60) << "a faint panel over black";
    // Goes to the renderer directly, since Draw would clear the kept picture. The UI is still
    // built and submitted each time, and only the empty limit, set before Render, keeps it off the
    // target.
    for (int again = 0; again < 3; ++again) {
        ImGui::NewFrame();
        paint(ImGui::GetBackgroundDrawList());
        ImGui::Render();
        renderer_->LimitTo({});
        renderer_->Render(ImGui::GetDrawData(), kWidth, kHeight);
        renderer_->Unlimited();
    }
    std::vector<uint8_t> after(once.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, after.data());
    EXPECT_TRUE(after == once) << "the kept frame was painted over";
}

}  // namespace
}  // namespace vr::app
