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
    }
};

}  // namespace vr
