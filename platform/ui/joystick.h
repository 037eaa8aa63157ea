#pragma once
// On-screen movement stick: a pointer pressed inside its rectangle drags the handle; the value is
// the handle's offset from the centre over the radius, in [-1, 1] on each axis (+x right, +y up).
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace vr {

class Joystick : public Component {
public:
    Ref<RectTransform> handle;  // moved with the drag; a child anchored at the stick's centre
    float radius = 100;         // handle travel, reference pixels; <= 0: half the stick's width
    float deadZone = 0;         // fraction of the radius that still reads as zero
    Event onDragStart;
    Event onDragEnd;

    Vec2 value() const { return value_; }
    float Horizontal() const { return value_.x; }
    float Vertical() const { return value_.y; }
    bool isHeld() const { return held_; }
    int pointerId() const { return pointer_; }

    // Driven by the UI system with screen positions (pixels, top-left origin).
    void BeginDrag(int pointerId, Vec2 screenPos);
    void Drag(Vec2 screenPos);
    void EndDrag();
    // Lets go of the stick (back to the centre) whoever holds it.
    void Release() { EndDrag(); }

    void OnDisable() override { EndDrag(); }

    template <class V>
    static void Fields(V& v, Joystick& c) {
        v("handle", c.handle);
        v("radius", c.radius);
        v("deadZone", c.deadZone);
        v("onDragStart", c.onDragStart);
        v("onDragEnd", c.onDragEnd);
    }
    template <class M>
    static void Methods(M& m) {
        m("Release", &Joystick::Release);
    }

private:
    float Radius() const;
    Vec2 value_{0, 0};
    bool held_ = false;
    int pointer_ = -1;
};

}  // namespace vr
