#pragma once
// A line or block of text in the UI tree.
#include <string>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace vr {

enum class TextAlign { Left, Center, Right };
template <>
struct EnumNames<TextAlign> {
    static constexpr std::array<std::string_view, 3> names{"Left", "Center", "Right"};
};

class Text : public Component {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 36;  // in reference-resolution pixels (1920x1080)
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1;  // multiple of the font size between baselines
    bool outline = false;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, 2};     // reference pixels, right and down
    bool raycastTarget = false;  // labels let clicks through to their button

    void SetText(const std::string& t) { text = t; }
    void SetColor(Color c) { color = c; }

    template <class V>
    static void Fields(V& v, Text& t) {
        v("text", t.text);
        v("color", t.color);
        v("fontSize", t.fontSize);
        v("align", t.align);
        v("wrap", t.wrap);
        v("bold", t.bold);
        v("lineSpacing", t.lineSpacing);
        v("outline", t.outline);
        v("outlineColor", t.outlineColor);
        v("shadow", t.shadow);
        v("shadowColor", t.shadowColor);
        v("shadowOffset", t.shadowOffset);
        v("raycastTarget", t.raycastTarget);
    }
};

}  // namespace vr
