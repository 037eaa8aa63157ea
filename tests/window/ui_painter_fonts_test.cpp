// The font files are read once for the atlas bake; once it is baked their bytes must go back, not
// stay held for the rest of the run.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/window/ui_painter.h"

namespace vr::app {
namespace {

TEST(UiPainterFonts, ReleasingTheFontFilesGivesTheirMemoryBack) {
    ImGuiContext* context = ImGui::CreateContext();
    UiPainter painter;
    if (!painter.LoadFonts()) {
        ImGui::DestroyContext(context);
        GTEST_SKIP() << "no DejaVu fonts installed";
    }
    // Each file is about a megabyte; the atlas reads them while it bakes.
    EXPECT_GT(painter.fontFileBytesHeld(), 100000u);
    ImGuiIO& io = ImGui::GetIO();
    ASSERT_TRUE(io.Fonts->Build());
    io.Fonts->ClearInputData();
    painter.ReleaseFontFiles();
    EXPECT_EQ(painter.fontFileBytesHeld(), 0u);
    // The baked glyphs do not depend on the files any more.
    EXPECT_NE(painter.FontFor(24, false), nullptr);
    EXPECT_GT(painter.FontFor(24, false)->Glyphs.Size, 90);
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace vr::app
