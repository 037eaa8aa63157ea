#pragma once
// Keeps a hint (a bubble with an arrow under it) on a tool in the world: each frame the tool's top
// is projected through the guard's camera and the hint moved so its arrow's tip sits on it. A tool
// out of view or behind the guard pins the hint to the screen edge on the tool's side, its arrow
// turned toward it.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

namespace vr::game {

class ToolArrow : public Component {
public:
    Ref<GameObject> target;
    // The guard's camera; the main camera when not authored.
    Ref<Camera> cam;
    Ref<Image> arrowImage;
    // The arrow's tip relative to this hint's pivot, reference pixels (y down).
    Vec2 tipOffset{0, 0};
    // Reference pixels kept between the hint and the screen edge.
    float edgeMargin = 24;
    // Buttons the hint steps aside from while they are shown (the pick button comes up right when
    // the guard aims at the tool the hint is on).
    std::vector<Ref<GameObject>> keepClearOf;

    void Start() override;
    void LateUpdate() override;

    // Where the tool's top lies on screen (pixels, y down) and whether it is in front and inside.
    struct Sight {
        Vec2 screen{0, 0};
        bool inView = false;
        bool behind = false;
    };
    Sight Project(Vec2 screenSize) const;
    // The sprite the arrow shows: its authored one in view, else one pointing at the tool's side.
    const std::string& pointing() const { return pointing_; }

    template <class V>
    static void Fields(V& v, ToolArrow& c) {
        v("target", c.target);
        v("cam", c.cam);
        v("arrowImage", c.arrowImage);
        v("tipOffset", c.tipOffset);
        v("edgeMargin", c.edgeMargin);
        v("keepClearOf", c.keepClearOf);
    }

private:
    Vec3 TargetPoint() const;
    // Moves a hint at `pos` (its own parent units, relative to its anchor) off the shown buttons.
    Vec2 StepAside(Vec2 pos, Vec2 size, Vec2 pivot, Vec2 lo, Vec2 hi,
                   const std::function<Vec2(Vec2)>& toAnchored) const;

    std::string inViewSprite_;
    std::string pointing_;
};

}  // namespace vr::game
