#pragma once
// Rectangle layout of a UI object inside its parent's rectangle.
//
// Screen space is in pixels with the origin at the TOP-LEFT corner and y growing DOWN (as mouse,
// touch and ImGui see it). Anchors, pivot and offsets use the same orientation: anchor (0, 0) is the
// parent's top-left corner, (1, 1) its bottom-right; a positive anchoredPosition.y moves down.
// Lengths are in reference pixels (the canvas' reference resolution, 1920x1080), scaled to the
// screen by the canvas. The object's Transform.localScale (x, y) scales it and its children about
// its pivot; rotation is ignored.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vr {

struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Empty() const { return width() <= 0 || height() <= 0; }
    // Share some area (touching edges do not count).
    bool Overlaps(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    bool operator==(const Rect&) const = default;
};

// Maps a node's local layout units to screen pixels: screen = offset + scale * local.
struct UiFrame {
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
    Vec2 Apply(Vec2 p) const { return offset + scale * p; }
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot's offset from the anchor point, reference pixels
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span, reference pixels

    // Anchors at both corners of the parent, no offsets: fills the parent.
    void Stretch();
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // This rectangle in its parent's local units, given the parent's rectangle in the same units.
    Rect LocalRectIn(const Rect& parent) const;

    // Results of the last layout (UISystem::Layout).
    const Rect& screenRect() const { return screenRect_; }
    // Screen pixels per local unit of this object (canvas scale times every scale above and here).
    Vec2 pixelScale() const { return frame_.scale; }
    const UiFrame& frame() const { return frame_; }
    const Rect& localRect() const { return localRect_; }
    bool laidOut() const { return laidOut_; }

    // Internal: written by the layout pass.
    void SetLayout(const Rect& local, const UiFrame& frame, const Rect& screen) {
        localRect_ = local;
        frame_ = frame;
        screenRect_ = screen;
        laidOut_ = true;
    }

    template <class V>
    static void Fields(V& v, RectTransform& c) {
        v("anchorMin", c.anchorMin);
        v("anchorMax", c.anchorMax);
        v("pivot", c.pivot);
        v("anchoredPosition", c.anchoredPosition);
        v("sizeDelta", c.sizeDelta);
    }
    template <class M>
    static void Methods(M& m) {
        m("Stretch", &RectTransform::Stretch);
    }

private:
    Rect localRect_;
    UiFrame frame_;
    Rect screenRect_;
    bool laidOut_ = false;
};

}  // namespace vr
