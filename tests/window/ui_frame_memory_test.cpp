// Telling an unchanged UI frame from a changed one, and drawing the UI only inside a box.
#include "app/window/ui_frame_memory.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "app/window/ui_gl_renderer.h"
#include "platform/render/gl/offscreen_context.h"

namespace vr::app {
namespace {

// Used for both the ImGui display and the GL target, so one UI unit is one pixel.
constexpr int kWidth = 64, kHeight = 32;

class UiFrameTest : public ::testing::Test {
protected:
    // ImGui needs a built font atlas before NewFrame. Asking for the texture data builds it, and
    // the pixels themselves are not used here, so this setup works without GL.
    void SetUp() override {
        imgui_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {float(kWidth), float(kHeight)};
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    }
    void TearDown() override { ImGui::DestroyContext(imgui_); }
    // Runs one whole ImGui frame and hands back its draw data. ImGui owns that data and reuses it,
    // so the caller must finish with it before the next call to Frame.
    const ImDrawData* Frame(const std::function<void(ImDrawList*)>& paint) {
        ImGui::GetIO().DeltaTime = 1.0f / 60;
        ImGui::NewFrame();
        paint(ImGui::GetBackgroundDrawList());
        ImGui::Render();
        return ImGui::GetDrawData();
    }
    ImGuiContext* imgui_ = nullptr;
};

// Each comparison also makes the given frame the new reference. That is why the place check keeps
// the colour 200,0,1 from the step before: only x differs between the two.
TEST_F(UiFrameTest, OnlyAFrameLikeTheLastCountsAsTheSame) {
    UiFrameMemory memory;
    auto panel = [](ImU32 colour, float x) {
        return [=](ImDrawList* d) { d->AddRectFilled({x, 4}, {x + 20, 20}, colour, 4); };
    };
    EXPECT_FALSE(memory.SameAsLast(Frame(panel(IM_COL32(200, 0, 0, 128), 4)))) << "nothing to compare with";
    EXPECT_TRUE(memory.SameAsLast(Frame(panel(IM_COL32(200, 0, 0, 128), 4))));
    EXPECT_FALSE(memory.SameAsLast(Frame(panel(IM_COL32(200, 0, 1, 128), 4)))) << "colour";
    EXPECT_FALSE(memory.SameAsLast(Frame(panel(IM_COL32(200, 0, 1, 128), 5)))) << "place";
    // The first rectangle repeats the last panel exactly (x 5 to 25), so the second one is the
    // only difference.
    EXPECT_FALSE(memory.SameAsLast(Frame([](ImDrawList* d) {
        d->AddRectFilled({5, 4}, {25, 20}, IM_COL32(200, 0, 1, 128), 4);
        d->AddRectFilled({30, 4}, {40, 20}, IM_COL32(0, 0, 200, 255));
    }))) << "one more piece";
    // The next frame repeats the last one exactly and would count as the same if the memory still
    // held it.
    memory.Forget();
    EXPECT_FALSE(memory.SameAsLast(Frame([](ImDrawList* d) {
        d->AddRectFilled({5, 4}, {25, 20}, IM_COL32(200, 0, 1, 128), 4);
        d->AddRectFilled({30, 4}, {40, 20}, IM_COL32(0, 0, 200, 255));
    }))) << "after Forget";
}

TEST_F(UiFrameTest, ALimitedRenderTouchesOnlyItsBoxesOnceEach) {
    OffscreenContext context;
    if (!context.Create(kWidth, kHeight)) GTEST_SKIP() << "no GL context: " << context.error();
    UiGlRenderer renderer;
    ASSERT_TRUE(renderer.Init()) << renderer.error();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // One blend of alpha 128 over black leaves blue near 128, well clear of the threshold of 100
    // used below, while untouched pixels stay at 0.
    const ImDrawData* data = Frame([](ImDrawList* d) {
        d->AddRectFilled({0, 0}, {64, 32}, IM_COL32(0, 0, 255, 128));
    });
    renderer.LimitTo({{8, 8, 16, 8}, {40, 0, 8, 4}});  // GL rows from the bottom
    renderer.Render(data, kWidth, kHeight);
    renderer.Unlimited();
    std::vector<uint8_t> px(kWidth * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // glReadPixels returns the bottom row first, the same direction the boxes use, so y needs no
    // flip. The box {8, 8, 16, 8} therefore means columns 8 to 23 and rows 8 to 15.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = (x >= 8 && x < 24 && y >= 8 && y < 16) || (x >= 40 && x < 48 && y < 4);
            const int blue = px[static_cast<size_t>((y * kWidth + x) * 4 + 2)];
            ASSERT_EQ(blue > 100, inside) << x << "," << y << " blue " << blue;
        }
    renderer.Render(data, kWidth, kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Byte 2 is the blue of the bottom left pixel, which lies in neither box and so was still
    // black after the limited render.
    EXPECT_GT(px[2], 100) << "unlimited again";
}

}  // namespace
}  // namespace vr::app
