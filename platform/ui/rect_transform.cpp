/*
 * Turns anchors, pivot and offsets into a rectangle inside the parent.
 */
#include "platform/ui/rect_transform.h"

namespace vr {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Rect RectTransform::LocalRectIn(const Rect& parent) const {
    Vec2 span = parent.size();
    Vec2 a0 = parent.min + anchorMin * span;
    Vec2 a1 = parent.min + anchorMax * span;
    Vec2 size = (a1 - a0) + sizeDelta;
    // In a parent spanning 0 to 1000, the default fields put the pivot at 500 and x from 450 to
    // 550.
    Vec2 pivotPos = a0 + (a1 - a0) * pivot + anchoredPosition;
    Rect r;
    r.min = pivotPos - size * pivot;
    r.max = r.min + size;
    return r;
}

}  // namespace vr
