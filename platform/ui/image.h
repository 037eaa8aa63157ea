#pragma once
// A filled rectangle of the UI: a colour, optionally a named sprite drawn in it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vr {

class Image : public Component {
public:
    Color color = Color::White();
    std::string sprite;         // sprite name; empty draws a plain colour
    float cornerRadius = 0;     // reference pixels
    float fillAmount = 1;       // 0..1, fraction shown from the left edge
    bool raycastTarget = true;  // blocks clicks on whatever lies beneath it

    // Set by a button that uses this image as its target; multiplies `color` when drawn.
    Color tint = Color::White();

    void SetColor(Color c) { color = c; }
    void SetSprite(const std::string& name) { sprite = name; }

    Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }

    template <class V>
    static void Fields(V& v, Image& c) {
        v("color", c.color);
        v("sprite", c.sprite);
        v("cornerRadius", c.cornerRadius);
        v("fillAmount", c.fillAmount);
        v("raycastTarget", c.raycastTarget);
    }
};

}  // namespace vr
