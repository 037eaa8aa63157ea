#include "game/feedback/tool_arrow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace vr::game {

void ToolArrow::Start() {
    if (arrowImage) inViewSprite_ = arrowImage->sprite;
    pointing_ = inViewSprite_;
}

Vec3 ToolArrow::TargetPoint() const {
    // The top of the tool's collider: the arrow rests on the tool, not inside it.
    if (Collider* c = target->GetComponentInChildren<Collider>()) {
        Bounds b = c->bounds();
        return {b.center.x, b.max().y, b.center.z};
    }
    return target->transform().position();
}

ToolArrow::Sight ToolArrow::Project(Vec2 screenSize) const {
    Sight sight;
    Camera* camera = cam ? cam.Get() : Camera::Main();
    if (!target || !camera || screenSize.x <= 0 || screenSize.y <= 0) return sight;
    Vec3 v = camera->WorldToViewportPoint(TargetPoint(), screenSize.x / screenSize.y);
    Vec2 p{v.x, v.y};
    if (v.z <= 0) {
        // Behind the camera the projection mirrors through the centre; push it outward instead.
        p = Vec2{0.5f, 0.5f} - (p - Vec2{0.5f, 0.5f}) * 1e4f;
    }
    sight.screen = {p.x * screenSize.x, (1 - p.y) * screenSize.y};
    sight.behind = v.z <= 0;
    sight.inView = v.z > 0 && p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
    return sight;
}

Vec2 ToolArrow::StepAside(Vec2 pos, Vec2 size, Vec2 pivot, Vec2 lo, Vec2 hi,
                          const std::function<Vec2(Vec2)>& toAnchored) const {
    for (const Ref<GameObject>& other : keepClearOf) {
        if (!other || !other->activeInHierarchy()) continue;
        auto* r = other->GetComponent<RectTransform>();
        if (!r || !r->laidOut()) continue;
        const Vec2 oMin = toAnchored(r->screenRect().min), oMax = toAnchored(r->screenRect().max);
        const Vec2 mine0 = pos - pivot * size, mine1 = pos + (Vec2{1, 1} - pivot) * size;
        if (mine0.x >= oMax.x || oMin.x >= mine1.x || mine0.y >= oMax.y || oMin.y >= mine1.y) continue;
        // The shorter way sideways that stays on screen, else up over the button.
        const float left = oMin.x - mine1.x - edgeMargin, right = oMax.x - mine0.x + edgeMargin;
        const bool leftFits = pos.x + left >= lo.x, rightFits = pos.x + right <= hi.x;
        if (leftFits && (!rightFits || -left <= right))
            pos.x += left;
        else if (rightFits)
            pos.x += right;
        else
            pos.y += oMin.y - mine1.y - edgeMargin;
    }
    return pos;
}

void ToolArrow::LateUpdate() {
    auto* rect = gameObject()->GetComponent<RectTransform>();
    UISystem* ui = world().GetSystem<UISystem>();
    if (!rect || !ui || !target) return;
    const Vec2 screen = ui->screenSize();
    // Right under the canvas the mapping is known now, even on the frame the screen was resized;
    // deeper down the last layout's is used.
    UiFrame frame;
    Rect local;
    Transform* parent = transform()->parent();
    Canvas* canvas = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
    if (canvas && !parent->gameObject()->GetComponent<RectTransform>()) {
        const float s = ui->ScaleOf(*canvas);
        frame.scale = {s, s};
        local = rect->LocalRectIn(Rect{{0, 0}, screen / s});
    } else if (rect->laidOut()) {
        frame = rect->frame();
        local = rect->localRect();
    } else {
        return;
    }
    if (frame.scale.x <= 0 || frame.scale.y <= 0) return;
    const Sight sight = Project(screen);

    Vec2 tip = sight.screen;
    std::string sprite = inViewSprite_;
    if (!sight.inView) {
        // Pin the tip where the line from the screen centre toward the tool leaves the screen;
        // a tool behind the guard is shown to the side he should turn to.
        const Vec2 centre = screen * 0.5f;
        Vec2 d = sight.screen - centre;
        if (sight.behind) d = {d.x < 0 ? -centre.x : centre.x, 0};
        const float along = std::max(std::abs(d.x) / centre.x, std::abs(d.y) / centre.y);
        if (along > 0) d /= along;
        tip = centre + d;
        const bool sideways = std::abs(d.x) / centre.x >= std::abs(d.y) / centre.y;
        sprite = sideways ? (d.x < 0 ? "arrow_left" : "arrow_right") : (d.y < 0 ? "arrow_up" : "arrow_down");
    }

    const Vec2 anchor = local.min + local.size() * rect->pivot - rect->anchoredPosition;
    auto toLocal = [&](Vec2 p) { return (p - frame.offset) / frame.scale; };
    Vec2 pos = toLocal(tip) - anchor - tipOffset;
    // The whole hint stays on screen, its arrow as close to the tool as that allows.
    const Vec2 lo = toLocal({0, 0}) - anchor + rect->pivot * local.size() + edgeMargin;
    const Vec2 hi = toLocal(screen) - anchor - (Vec2{1, 1} - rect->pivot) * local.size() - edgeMargin;
    if (lo.x <= hi.x) pos.x = std::clamp(pos.x, lo.x, hi.x);
    if (lo.y <= hi.y) pos.y = std::clamp(pos.y, lo.y, hi.y);
    pos = StepAside(pos, local.size(), rect->pivot, lo, hi, [&](Vec2 p) { return toLocal(p) - anchor; });
    rect->anchoredPosition = pos;

    pointing_ = sprite;
    if (arrowImage) arrowImage->SetSprite(sprite);
}

}  // namespace vr::game
