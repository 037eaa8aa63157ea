#pragma once
// The UI of a world: lays out every canvas for the screen, routes mouse and touch pointers to
// buttons and joysticks (topmost first), and turns the tree into a draw list for the renderer.
//
// Screen positions are pixels with the origin at the top-left corner, y down (see rect_transform.h).
// Painting order: root canvases by sortOrder (ties in creation order; a canvas inside another is
// laid out as a plain object), then each tree depth first, a
// parent before its children, siblings in order; on one object its Image, then its Text, then its
// particles. Hit-testing walks the same order backwards. A hit lands on the topmost object that is
// a raycast target (an interactable button, a joystick, an Image or Text with raycastTarget) and goes
// to the nearest button or joystick at or above it; if that button is not interactable, or there is
// none, the click is swallowed there.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"
#include "platform/ui/draw_item.h"
#include "platform/ui/rect_transform.h"

namespace vr {

class Button;
class Canvas;
class GameObject;
class Joystick;
class PanelAnimator;
class World;

class UISystem : public System {
public:
    explicit UISystem(World* world = nullptr);

    void SetScreenSize(float width, float height);
    Vec2 screenSize() const { return screen_; }
    // Screen pixels per reference pixel for a canvas on the current screen.
    float ScaleOf(const Canvas& canvas) const;

    // Brings every active RectTransform's screen rectangle up to date (also done each frame after
    // LateUpdate and before every query below). Only what changed since the last layout is worked
    // out again, so a world has one UISystem writing its rectangles.
    void Layout();

    // Topmost raycast target under a screen point (nullptr: nothing of the UI is there).
    GameObject* HitTest(Vec2 screenPos);
    // The button a click at this point would press, or nullptr.
    Button* ButtonAt(Vec2 screenPos);
    bool IsPointerOverUI(Vec2 screenPos) { return HitTest(screenPos) != nullptr; }

    // Pointers: the mouse is kMousePointer, touches use their finger ids.
    static constexpr int kMousePointer = 0;
    // True when the pointer went down on the UI (the rest of its gesture belongs to the UI).
    bool PointerDown(int pointerId, Vec2 screenPos);
    // True while this pointer is held by a button or joystick.
    bool PointerMove(int pointerId, Vec2 screenPos);
    // True when the release clicked a button (it went down and came up on the same one).
    bool PointerUp(int pointerId, Vec2 screenPos);
    // Lets go of every pointer without clicking (focus lost, scene change).
    void CancelPointers();

    // A press and release at one point; true if a button was clicked.
    bool Click(Vec2 screenPos);
    // Clicks a button found by name or path as a player could: false, with no click, when it is
    // missing, inactive, off every active canvas, of zero size or not interactable. What covers it
    // is not checked (Click does that).
    bool TapButton(const std::string& objectNameOrPath);

    std::vector<DrawItem> BuildDrawList();

    void LateUpdate(World& world, float dt) override;
    void OnWorldClearing() override;

private:
    std::vector<Canvas*> roots_;  // reused each frame
    struct Node {
        GameObject* object;
        GameObject* root;  // the canvas object it is drawn under
        Rect screen;
        UiFrame frame;
        float alpha;
    };
    struct Hit {
        GameObject* object = nullptr;
        Button* button = nullptr;
        Joystick* joystick = nullptr;
    };
    struct Capture {
        Ref<Button> button;
        Ref<Joystick> joystick;
    };

    // The order Layout walks, with each node's components looked up once: rebuilt only when the
    // shape of a tree under a root canvas or the root canvases change, so a quiet frame only does
    // the arithmetic.
    // What a node's rectangle is worked out from, besides its parent's; compared bit for bit. A root
    // canvas keeps the screen size in sizeDelta and its scale in scale.
    struct Inputs {
        Vec2 anchorMin{0, 0}, anchorMax{0, 0}, pivot{0, 0}, anchoredPosition{0, 0}, sizeDelta{0, 0};
        Vec2 scale{0, 0};
    };
    struct Step {
        Inputs last;  // as of this node's last layout
        GameObject* object;
        GameObject* root;
        Canvas* canvas;  // set on a root canvas' own node
        RectTransform* rect;
        const Vec3* scale;  // the object's Transform.localScale
        PanelAnimator* panel;
        Button* button;
        int parent;  // index into plan_, -1 for a root canvas
    };
    // What the plan was made from: the root canvases, and the version of each tree that holds one
    // (a change elsewhere in the world leaves the UI's plan alone).
    struct PlanKey {
        const World* world = nullptr;
        uint64_t canvases = ~uint64_t{0};
        std::vector<int> sortOrders;
        std::vector<Ref<GameObject>> trees;
        std::vector<uint64_t> treeVersions;
    };
    void CollectRoots(std::vector<Canvas*>& roots) const;
    bool PlanIsCurrent() const;
    void BuildPlan();
    void Plan(GameObject* go, GameObject* root, Canvas* canvas, int parent);

    Hit HitAt(Vec2 pos) const;
    bool Release(int pointerId, Vec2 pos, bool allowClick);
    void AppendItems(const Node& node, std::vector<DrawItem>& out) const;

    World* world_;
    Vec2 screen_{1920, 1080};
    std::vector<Node> nodes_;  // painting order; one per plan_ step, refreshed by every Layout
    std::vector<Step> plan_;
    std::vector<Rect> locals_;    // each node's rectangle in its own layout units
    std::vector<uint8_t> moved_;  // laid out afresh this pass, so its children are too
    PlanKey planKey_;
    std::map<int, Capture> captures_;
};

}  // namespace vr
