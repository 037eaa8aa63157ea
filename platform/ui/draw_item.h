#pragma once
// One thing for the renderer to draw, in screen pixels (top-left origin). A draw list is a vector
// of these in painting order: later items cover earlier ones.
#include <string>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vr {

class GameObject;

enum class DrawKind { Rect, Text, Particle };

struct DrawItem {
    DrawKind kind = DrawKind::Rect;
    Rect rect;  // Particle: the quad before rotation, centred on the particle
    Color color = Color::White();
    const GameObject* source = nullptr;  // the UI object it came from

    // Rect and Particle.
    std::string sprite;      // empty: a plain colour
    float cornerRadius = 0;  // pixels
    float fillAmount = 1;    // fraction of the rect shown from the left edge
    float rotation = 0;      // degrees, clockwise on screen

    // Text.
    std::string text;
    float fontSize = 0;  // pixels
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1;
    bool outline = false;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0, 0};  // pixels
};

}  // namespace vr
