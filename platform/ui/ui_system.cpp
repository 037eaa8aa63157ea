/*
 * Flattens the UI trees into plan_, lays the plan out into nodes_, and answers hits and drawing
 * from nodes_ alone. Layout rebuilds the plan only when PlanIsCurrent says no, then fills in each
 * node's screen rectangle and alpha; HitAt reads the nodes backwards, BuildDrawList forwards.
 * HitAt itself never lays out, so its callers run Layout first. Pointer calls share captures_,
 * which maps a pointer id to the button or joystick that took the press until Release or
 * CancelPointers drops it.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/same_bits.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panel_animator.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle_burst.h"

namespace vr {

namespace {

constexpr int kClickPointer = -1000;  // Click's own pointer, apart from mouse and fingers

// The search starts at the parent, so the canvas cannot find itself and be taken for a nested one.
bool IsUiRoot(const Canvas* c) {
    if (!c->enabled()) return false;
    const Transform* parent = c->gameObject()->transform().parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace

UISystem::UISystem(World* world) : world_(world ? world : World::Current()) {}

// Sizes below one pixel are raised to 1, so a 0 by 0 window does not reach ScaleFor or the
// division in Layout. The next Layout notices the new size, because each root compares it with the
// one it last used.
void UISystem::SetScreenSize(float width, float height) {
    screen_ = {std::max(width, 1.0f), std::max(height, 1.0f)};
}

float UISystem::ScaleOf(const Canvas& canvas) const {
    return canvas.ScaleFor(screen_);
}

// The world passed in replaces the one from the constructor. If it is a different one, the plan
// key no longer matches and Layout rebuilds.
void UISystem::LateUpdate(World& world, float) {
    world_ = &world;
    Layout();
}

// The plan, nodes and roots hold raw pointers into the world, so they go together. Resetting the
// key forces a rebuild at the next Layout even if the world keeps its address and its version
// numbers.
void UISystem::OnWorldClearing() {
    CancelPointers();
    nodes_.clear();
    plan_.clear();
    roots_.clear();
    planKey_ = {};
}

void UISystem::CollectRoots(std::vector<Canvas*>& roots) const {
    roots.clear();
    for (Canvas* c : Canvas::Enabled())
        if (&c->world() == world_ && c->isActiveAndEnabled() && IsUiRoot(c)) roots.push_back(c);
    // A stable sort keeps canvases of equal order as Canvas::Enabled() lists them: orders 5, 0, 5
    // become 0, first 5, second 5.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
}

bool UISystem::PlanIsCurrent() const {
    // A root canvas that comes or goes is enabled or disabled; one that moves in the tree, or is
    // destroyed, changes the version of the tree it was in. So while the trees stand as they were,
    // the canvases are still there to read; only their sort order is a plain field.
    if (planKey_.world != world_ || planKey_.canvases != Canvas::EnabledVersion()) return false;
    // There is one entry per root canvas, so a tree holding two of them is simply checked twice. A
    // null Ref means the tree is gone.
    for (size_t i = 0; i < planKey_.trees.size(); ++i) {
        const GameObject* tree = planKey_.trees[i].Get();
        if (!tree || tree->treeVersion() != planKey_.treeVersions[i]) return false;
    }
    // Reads through the raw pointers in roots_, so it must stay after the checks above, which
    // return early when a canvas has gone.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i]->sortOrder != planKey_.sortOrders[i]) return false;
    return true;
}

// sortOrders, trees and treeVersions are filled in step with roots_, because PlanIsCurrent pairs
// them by index.
void UISystem::BuildPlan() {
    plan_.clear();
    CollectRoots(roots_);
    planKey_.world = world_;
    planKey_.canvases = Canvas::EnabledVersion();
    planKey_.sortOrders.clear();
    planKey_.trees.clear();
    planKey_.treeVersions.clear();
    for (Canvas* c : roots_) {
        planKey_.sortOrders.push_back(c->sortOrder);
        // The topmost object of the hierarchy, which may lie above the canvas, so changes over the
        // canvas are seen as well.
        GameObject* tree = c->gameObject()->transform().root()->gameObject();
        planKey_.trees.emplace_back(tree);
        planKey_.treeVersions.push_back(tree->treeVersion());
        Plan(c->gameObject(), c->gameObject(), c, -1);
    }
}

// Adds an object and then its active descendants, depth first, so a parent's index is always lower
// than its children's. A canvas with children A and B, where A has a child A1, gives canvas, A,
// A1, B with parents -1, 0, 1, 0. An inactive child is left out with everything below it.
void UISystem::Plan(GameObject* go, GameObject* root, Canvas* canvas, int parent) {
    const int at = static_cast<int>(plan_.size());
    // This reference may dangle once the recursion below grows plan_, so every field is set before
    // the loop and children are given the index instead.
    Step& step = plan_.emplace_back();
    step.object = go;
    step.root = root;
    step.canvas = canvas;
    step.rect = go->GetComponent<RectTransform>();
    // Kept as a pointer so that Layout sees later scale changes without a lookup; it is good only
    // while the plan is current.
    step.scale = &go->transform().localScale;
    step.panel = go->GetComponent<PanelAnimator>();
    step.button = go->GetComponent<Button>();
    step.parent = parent;
    for (Transform* child : go->transform().children()) {
        GameObject* c = child->gameObject();
        if (c->activeSelf()) Plan(c, root, nullptr, at);
    }
}

// One forward pass is enough: parents come first in the plan, so locals_, nodes_ and moved_ at
// index p already belong to this pass when a child reads them.
void UISystem::Layout() {
    if (!world_) {
        nodes_.clear();
        return;
    }
    // After a rebuild an index may stand for another object and each step's last inputs are blank,
    // so nothing from the previous pass can be reused.
    bool fresh = false;
    if (!PlanIsCurrent()) {
        BuildPlan();
        fresh = true;
    }
    nodes_.resize(plan_.size());
    locals_.resize(plan_.size());
    moved_.resize(plan_.size());
    for (size_t i = 0; i < plan_.size(); ++i) {
        Step& step = plan_[i];
        const bool isRoot = step.parent < 0;
        // For a root, 0 is only a filler; each use of p below is behind a check that the node is
        // not a root.
        const auto p = static_cast<size_t>(isRoot ? 0 : step.parent);
        float rootScale = 1;
        // Most frames nothing in the UI moves: a node whose inputs and parent are as last time
        // keeps its rectangle. The inputs are read in place, and copied only when they changed.
        Inputs& last = step.last;
        // Stays true for an object without a RectTransform, which therefore moves only with its
        // parent or a new plan; its own scale is not read.
        bool same = true;
        if (isRoot) {
            rootScale = ScaleOf(*step.canvas);
            const Vec2 scale{rootScale, rootScale};
            same = SameBits(last.sizeDelta, screen_) && SameBits(last.scale, scale);
            if (!same || fresh) {
                last = Inputs{};
                last.sizeDelta = screen_;  // see Inputs
                last.scale = scale;
            }
        } else if (step.rect) {
            const RectTransform& rt = *step.rect;
            const Vec2 scale{step.scale->x, step.scale->y};
            // Comparing bits rather than values means a NaN counts as unchanged next time instead
            // of forcing a new layout every frame.
            same = SameBits(rt.anchoredPosition, last.anchoredPosition) &&
                   SameBits(rt.sizeDelta, last.sizeDelta) && SameBits(rt.anchorMin, last.anchorMin) &&
                   SameBits(rt.anchorMax, last.anchorMax) && SameBits(rt.pivot, last.pivot) &&
                   SameBits(scale, last.scale);
            if (!same || fresh)
                last = {rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta, scale};
        }
        // The flag travels down the tree: a moved parent marks its children, and they mark theirs.
        const bool moved = fresh || (!isRoot && moved_[p]) || !same;
        moved_[i] = moved;
        if (moved) {
            Rect local;
            UiFrame frame;
            if (isRoot) {
                // The canvas itself always covers the screen.
                frame = {{0, 0}, {rootScale, rootScale}};
                // In canvas units: a 1920 by 1080 screen at scale 2 is 960 by 540 here, and the
                // frame maps it back to full size.
                local = {{0, 0}, screen_ / rootScale};
            } else {
                local = locals_[p];
                frame = nodes_[p].frame;
                // Objects without a RectTransform pass their parent's rectangle on.
                if (step.rect) {
                    const UiFrame& parentFrame = nodes_[p].frame;
                    local = step.rect->LocalRectIn(local);
                    Vec2 pivotPos = local.min + local.size() * step.rect->pivot;
                    // Scale about the pivot, inside the parent's mapping.
                    frame.scale = parentFrame.scale * last.scale;
                    // Shifts the origin so the pivot stays put. With the parent at offset 0 and
                    // scale 1, a pivot at 100 and a scale of 0.5 give an offset of 50: 100 still
                    // maps to 100, while 200 maps to 150.
                    frame.offset =
                        parentFrame.offset + parentFrame.scale * pivotPos * (Vec2{1, 1} - last.scale);
                }
            }
            // A negative scale mirrors the rectangle and swaps its corners, so they are sorted
            // again to keep min at or below max.
            Vec2 a = frame.Apply(local.min), b = frame.Apply(local.max);
            Rect screen{glm::min(a, b), glm::max(a, b)};
            if (step.rect) step.rect->SetLayout(local, frame, screen);
            locals_[i] = local;
            nodes_[i] = {step.object, step.root, screen, frame, 1};
        }
        // Worked out on every pass, outside the moved branch, since a panel can fade without
        // moving. Alpha multiplies down the tree: a panel at 0.5 inside another at 0.5 gives 0.25.
        float alpha = isRoot ? 1 : nodes_[p].alpha;
        if (step.panel && step.panel->enabled()) alpha *= step.panel->alpha();
        if (step.button) step.button->ApplyTint();
        nodes_[i].alpha = alpha;
    }
}

UISystem::Hit UISystem::HitAt(Vec2 pos) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Node& n = *it;
        // Only the rectangle decides here; the node's alpha is not consulted.
        if (!n.screen.Contains(pos)) continue;
        GameObject* go = n.object;
        auto* button = go->GetComponent<Button>();
        auto* stick = go->GetComponent<Joystick>();
        auto* image = go->GetComponent<Image>();
        auto* text = go->GetComponent<Text>();
        bool target = (button && button->IsInteractable()) || (stick && stick->enabled()) ||
                      (image && image->enabled() && image->raycastTarget) ||
                      (text && text->enabled() && text->raycastTarget);
        if (!target) continue;
        Hit hit;
        hit.object = go;
        // The nearest handler at or above the target, within its canvas.
        for (GameObject* o = go; o;) {
            // A disabled Button is passed over and the climb goes on, but an enabled one that is
            // not interactable ends it with no handler.
            if (auto* b = o->GetComponent<Button>(); b && b->enabled()) {
                if (b->IsInteractable()) hit.button = b;
                break;
            }
            if (auto* j = o->GetComponent<Joystick>(); j && j->enabled()) {
                hit.joystick = j;
                break;
            }
            // Tested after the components, so a handler on the canvas object itself still counts
            // but nothing above it does.
            if (o == n.root) break;
            Transform* p = o->transform().parent();
            o = p ? p->gameObject() : nullptr;
        }
        return hit;
    }
    return {};
}

GameObject* UISystem::HitTest(Vec2 screenPos) {
    Layout();
    return HitAt(screenPos).object;
}

Button* UISystem::ButtonAt(Vec2 screenPos) {
    Layout();
    return HitAt(screenPos).button;
}

bool UISystem::PointerDown(int pointerId, Vec2 screenPos) {
    // Passing false also stops Release before its HitAt, which would read nodes not yet laid out
    // for this call.
    Release(pointerId, screenPos, false);  // a lost release of the same pointer
    Layout();
    Hit hit = HitAt(screenPos);
    // A joystick held by another pointer is not taken over; the second pointer captures nothing,
    // yet the press still counts as on the UI.
    if (hit.joystick && !hit.joystick->isHeld()) {
        captures_[pointerId].joystick = Ref<Joystick>(hit.joystick);
        hit.joystick->BeginDrag(pointerId, screenPos);
    } else if (hit.button) {
        captures_[pointerId].button = Ref<Button>(hit.button);
        hit.button->SetPressed(true);
    }
    return hit.object != nullptr;
}

bool UISystem::PointerMove(int pointerId, Vec2 screenPos) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return false;
    Layout();
    Capture& c = it->second;
    if (c.joystick) c.joystick->Drag(screenPos);
    // The pressed look follows the pointer off the button and back on, while the capture stays, so
    // returning before release still clicks.
    if (c.button) c.button->SetPressed(HitAt(screenPos).button == c.button.Get());
    return true;
}

bool UISystem::PointerUp(int pointerId, Vec2 screenPos) {
    Layout();
    return Release(pointerId, screenPos, true);
}

bool UISystem::Release(int pointerId, Vec2 pos, bool allowClick) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return false;
    Capture c = it->second;
    // The entry is copied and erased before any callback, because Press may lead to code that
    // changes captures_ and would invalidate the iterator.
    captures_.erase(it);
    // The stick may have passed to another pointer since, and that drag must not be ended here.
    if (c.joystick && c.joystick->pointerId() == pointerId) c.joystick->EndDrag();
    if (!c.button) return false;
    Button* b = c.button.Get();
    b->SetPressed(false);
    if (!allowClick || HitAt(pos).button != b) return false;
    return b->Press();
}

void UISystem::CancelPointers() {
    // Works on a copy for the same reason as Release: the callbacks find captures_ already empty.
    auto held = captures_;
    captures_.clear();
    for (auto& [id, c] : held) {
        if (c.joystick && c.joystick->pointerId() == id) c.joystick->EndDrag();
        if (c.button) c.button->SetPressed(false);
    }
}

// With its own pointer id, a click leaves a mouse or finger gesture in progress untouched.
bool UISystem::Click(Vec2 screenPos) {
    PointerDown(kClickPointer, screenPos);
    return PointerUp(kClickPointer, screenPos);
}

bool UISystem::TapButton(const std::string& objectNameOrPath) {
    if (!world_) return false;
    GameObject* go = world_->Find(objectNameOrPath);
    if (!go) return false;
    auto* button = go->GetComponent<Button>();
    if (!button || !button->IsInteractable()) return false;
    Layout();
    // Being among the nodes is what shows that the object is active under a root canvas of this
    // world.
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [go](const Node& n) { return n.object == go; });
    if (it == nodes_.end() || it->screen.Empty()) return false;
    return button->Press();
}

std::vector<DrawItem> UISystem::BuildDrawList() {
    Layout();
    std::vector<DrawItem> out;
    // Only a starting size: a node may add no item, or many when it has particles.
    out.reserve(nodes_.size());
    for (const Node& n : nodes_) AppendItems(n, out);
    return out;
}

void UISystem::AppendItems(const Node& n, std::vector<DrawItem>& out) const {
    // The smaller axis scale, so corners and shadows do not outgrow an unevenly stretched object;
    // a scale of (2, -1) gives 1.
    const float k = std::min(std::abs(n.frame.scale.x), std::abs(n.frame.scale.y));
    if (auto* img = n.object->GetComponent<Image>(); img && img->enabled()) {
        DrawItem d;
        d.kind = DrawKind::Rect;
        d.rect = n.screen;
        d.color = Faded(img->DrawColor(), n.alpha);
        d.source = n.object;
        d.sprite = img->sprite;
        d.cornerRadius = img->cornerRadius * k;
        d.fillAmount = Clamp01(img->fillAmount);
        if (d.color.a > 0 && d.fillAmount > 0) out.push_back(std::move(d));
    }
    if (auto* txt = n.object->GetComponent<Text>(); txt && txt->enabled() && !txt->text.empty()) {
        DrawItem d;
        d.kind = DrawKind::Text;
        d.rect = n.screen;
        d.color = Faded(txt->color, n.alpha);
        d.source = n.object;
        d.text = txt->text;
        d.fontSize = txt->fontSize * std::abs(n.frame.scale.y);
        d.align = txt->align;
        d.wrap = txt->wrap;
        d.bold = txt->bold;
        d.lineSpacing = txt->lineSpacing;
        d.outline = txt->outline;
        d.outlineColor = Faded(txt->outlineColor, n.alpha);
        d.shadow = txt->shadow;
        d.shadowColor = Faded(txt->shadowColor, n.alpha);
        d.shadowOffset = txt->shadowOffset * k;
        // The fill colour decides alone: text faded to alpha 0 is dropped along with its outline
        // and shadow.
        if (d.color.a > 0) out.push_back(std::move(d));
    }
    for (auto* burst : n.object->GetComponents<UIParticleBurst>()) {
        if (!burst->enabled()) continue;
        for (const UIParticle& p : burst->particles()) {
            DrawItem d;
            d.kind = DrawKind::Particle;
            Vec2 half{p.size * 0.5f, p.size * 0.5f};
            // Position and size are used as they are, without the node's frame. A particle of size
            // 10 at (100, 50) covers (95, 45) to (105, 55).
            d.rect = {p.position - half, p.position + half};
            d.color = Faded(p.color, n.alpha);
            d.source = n.object;
            d.sprite = burst->sprite;
            d.rotation = p.rotation;
            if (d.color.a > 0) out.push_back(std::move(d));
        }
    }
}

}  // namespace vr
