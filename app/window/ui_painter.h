#pragma once
// Paints the UI system's draw list with Dear ImGui's draw lists: rounded rectangles, sprites as
// small drawn icons, text in DejaVu at the loaded size nearest above the one asked for (so it
// stays sharp at any window size), particles as quads and circles.
#include <string>
#include <vector>

#include "platform/ui/draw_item.h"

struct ImDrawList;
struct ImFont;

namespace vr::app {

class UiPainter {
public:
    // Loads the fonts into ImGui's atlas; call before the atlas is built. False if none loaded
    // (then ImGui's own font is used).
    bool LoadFonts();
    // Once the atlas is built and uploaded: the font files' bytes are no longer read.
    void ReleaseFontFiles();
    // Memory still held for the font files' bytes.
    size_t fontFileBytesHeld() const;

    void Paint(ImDrawList* dl, const std::vector<DrawItem>& items) const;

    // Text helpers for the overlays.
    ImFont* FontFor(float pixels, bool bold) const;
    void Text(ImDrawList* dl, const std::string& text, Rect rect, float size, Color color, TextAlign align,
              bool bold = false, bool wrap = true, float lineSpacing = 1) const;
    void Sprite(ImDrawList* dl, const std::string& name, Rect rect, Color color, float rounding) const;

private:
    void PaintRect(ImDrawList* dl, const DrawItem& d) const;
    void PaintText(ImDrawList* dl, const DrawItem& d) const;
    void PaintParticle(ImDrawList* dl, const DrawItem& d) const;
    std::vector<std::string> WrapLines(ImFont* font, float size, const std::string& text, float width,
                                       bool wrap) const;

    struct SizedFont {
        float size;
        ImFont* regular;
        ImFont* bold;
    };
    std::vector<SizedFont> fonts_;
    // Each file read once and shared by every size, not a copy per size.
    std::vector<unsigned char> regularFile_, boldFile_;
};

}  // namespace vr::app
