#include "platform/ui/joystick.h"

#include <glm/geometric.hpp>

#include "platform/core/game_object.h"

namespace vr {

float Joystick::Radius() const {
    if (radius > 0) return radius;
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt->localRect().width() * 0.5f : 0;
}

void Joystick::BeginDrag(int pointerId, Vec2 screenPos) {
    bool wasHeld = held_;
    held_ = true;
    pointer_ = pointerId;
    Drag(screenPos);
    if (!wasHeld) onDragStart.Invoke();
}

void Joystick::Drag(Vec2 screenPos) {
    if (!held_) return;
    auto* rt = GetComponent<RectTransform>();
    float r = Radius();
    if (!rt || r <= 0) return;
    Vec2 scale = rt->pixelScale();
    if (scale.x == 0 || scale.y == 0) return;
    // Offset in the stick's own units, so the handle's anchoredPosition can take it as it is.
    Vec2 local = (screenPos - rt->screenRect().center()) / scale;
    float len = glm::length(local);
    if (len > r) local *= r / len;
    if (handle) handle->anchoredPosition = local;
    Vec2 v{local.x / r, -local.y / r};  // screen y grows down; the stick's up is positive
    value_ = glm::length(v) <= deadZone ? Vec2{0, 0} : v;
}

void Joystick::EndDrag() {
    bool wasHeld = held_;
    held_ = false;
    pointer_ = -1;
    value_ = {0, 0};
    if (handle) handle->anchoredPosition = {0, 0};
    if (wasHeld) onDragEnd.Invoke();
}

}  // namespace vr
