// The layout keeps what it learnt about the tree between frames. Whatever changes after a first
// layout, the next one must give what a UI system seeing the tree for the first time gives: the same
// rectangles on every RectTransform, the same draw list in the same order, the same hits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/panel_animator.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr::uitest {
namespace {

// Runs two UI systems over one world: the first has laid the tree out before a change, the second
// is made after it. Each case builds a Tree, lays it out, applies one change and takes the first
// system's draw list and rectangles; then the fresh system does the same work and the results are
// compared. Both systems write to the same RectTransforms, so the first results have to be copied
// out before the second system runs. Drawn keeps the parts of a draw item worth comparing.
struct Drawn {
    std::string name;
    Rect rect;
    float alpha;
    // Exact equality, with no tolerance for floats: a kept layout has to give the very same
    // numbers as a new one.
    bool operator==(const Drawn&) const = default;
};

// Building the list also brings the layout up to date, so call this before LaidOutRects.
std::vector<Drawn> DrawnBy(UISystem& ui) {
    std::vector<Drawn> out;
    for (const DrawItem& d : ui.BuildDrawList()) out.push_back({d.source->name, d.rect, d.color.a});
    return out;
}

// Goes through the world's objects in their own order, so two calls on an unchanged world line up
// index by index. Inactive objects are left out. Active ones outside a canvas are included, so a
// change there is compared too.
std::vector<Rect> LaidOutRects(World& world) {
    std::vector<Rect> out;
    for (auto& o : world.Objects())
        if (auto* rt = o->GetComponent<RectTransform>(); rt && o->activeInHierarchy())
            out.push_back(rt->screenRect());
    return out;
}

// GoogleTest finds this by its name and argument type and uses it to print a Drawn in a failure
// message.
void PrintTo(const Drawn& d, std::ostream* os) {
    *os << d.name << " [" << d.rect.min.x << "," << d.rect.min.y << " - " << d.rect.max.x << ","
        << d.rect.max.y << "] a=" << d.alpha;
}

// Two canvases: a panel with boxes pinned in different ways, a button, an object without a
// RectTransform, a hidden box; and a canvas drawn on top.
struct Tree {
    Tree() {
        ui = world.AddSystem<UISystem>();
        canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
        panel = Box("Panel", {100, 100}, {800, 600}, canvas->gameObject());
        // Pinned to the panel's bottom-right corner, so it moves when only the panel changes.
        corner = Box("Corner", {-50, -50}, {40, 40}, panel);
        corner->GetComponent<RectTransform>()->SetAnchors({1, 1}, {1, 1});
        GameObject* b = Box("Button", {20, 20}, {200, 80}, panel);
        button = b->AddComponent<Button>();
        // The listener captures `this`, so a Tree must stay where it was built and not be copied
        // or moved.
        button->onClick.AddListener([this] { ++clicks; });
        // No RectTransform: it passes the panel's rectangle on to its child.
        GameObject* group = world.CreateObject("Group", &panel->transform());
        leaf = Box("Leaf", {300, 300}, {100, 100}, group);
        hidden = Box("Hidden", {500, 20}, {100, 100}, panel);
        hidden->SetActive(false);
        GameObject* top = world.CreateObject("TopCanvas");
        second = top->AddComponent<Canvas>();
        second->sortOrder = 1;
        // Reaches from 150 to 450 both ways in reference pixels, over part of the panel, so which
        // canvas is on top decides what is hit there.
        over = Box("Over", {150, 150}, {300, 300}, top);
        // A tree with no canvas: nothing in it is drawn until it is brought under one.
        street = world.CreateObject("Street");
        sign = Box("Sign", {600, 100}, {120, 120}, street);
        // Two thirds of the reference size, so that a scale missed somewhere shows up in the
        // rectangles.
        ui->SetScreenSize(1280, 720);
    }
    // Anchors and pivot at (0, 0) make `pos` the distance from the parent's top-left corner. The
    // Image makes the box show in the draw list and stop hits. The parent must not be null, as it
    // is dereferenced.
    GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent) {
        GameObject* go = world.CreateObject(name, &parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        go->AddComponent<Image>();
        return go;
    }

    // Owns the objects that the pointers below refer to. A case that destroys one leaves its
    // pointer dangling, so after the change the test goes through `ui` and `world` alone.
    World world;
    UISystem* ui = nullptr;
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* corner = nullptr;
    Button* button = nullptr;
    GameObject* leaf = nullptr;
    GameObject* hidden = nullptr;
    Canvas* second = nullptr;
    GameObject* over = nullptr;
    GameObject* street = nullptr;
    GameObject* sign = nullptr;
    int clicks = 0;
};

TEST(LayoutCache, AfterAnyChangeTheLayoutIsWhatAFreshOneGives) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"nothing", [](Tree&) {}},
        {"a box moved",
         [](Tree& t) {
             // Written straight to the field, with no setter that could report it. The layout has
             // to notice by itself, here and in the other cases that assign fields.
             t.button->GetComponent<RectTransform>()->anchoredPosition = {400, 10};
         }},
        {"the parent resized, the child untouched",
         [](Tree& t) {
             // Corner's own fields stay as they were, yet it has to move with the panel's
             // bottom-right corner.
             t.panel->GetComponent<RectTransform>()->sizeDelta = {500, 300};
         }},
        {"the parent's pivot and anchors moved",
         [](Tree& t) {
             auto* rt = t.panel->GetComponent<RectTransform>();
             rt->pivot = {0.5f, 0.5f};
             rt->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
         }},
        {"the parent scaled",
         [](Tree& t) {
             // A different factor for each axis, so mixing up x and y would show.
             t.panel->transform().localScale = {0.5f, 2, 1};
         }},
        {"a box switched off", [](Tree& t) { t.corner->SetActive(false); }},
        {"a hidden box switched on", [](Tree& t) { t.hidden->SetActive(true); }},
        {"a box moved to another parent",
         [](Tree& t) { t.leaf->transform().SetParent(&t.over->transform(), false); }},
        {"a box made",
         [](Tree& t) {
             t.Box("New", {10, 500}, {60, 60}, t.panel);
         }},
        {"a RectTransform given to the object that had none",
         [](Tree& t) {
             // Until now Group handed the panel's rectangle to Leaf. With its own RectTransform it
             // becomes the rectangle that Leaf is placed in, so Leaf moves without having been
             // touched.
             auto* rt = t.leaf->transform().parent()->gameObject()->AddComponent<RectTransform>();
             rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
             rt->anchoredPosition = {200, 200};
         }},
        {"a RectTransform queued for destruction",
         [](Tree& t) { t.world.Destroy(t.corner->GetComponent<RectTransform>()); }},
        {"a box destroyed", [](Tree& t) { t.world.DestroyImmediate(t.corner); }},
        {"a box brought in from a tree without a canvas",
         [](Tree& t) { t.sign->transform().SetParent(&t.panel->transform(), false); }},
        {"a box taken out to a tree without a canvas",
         [](Tree& t) { t.leaf->transform().SetParent(&t.street->transform(), false); }},
        {"a change in a tree without a canvas",
         [](Tree& t) {
             // Neither object is under a canvas, so what is drawn has to stay the same.
             t.sign->SetActive(false);
             t.world.CreateObject("Lamp", &t.street->transform());
         }},
        {"the top canvas moved under the first",
         [](Tree& t) { t.second->transform()->SetParent(&t.panel->transform(), false); }},
        {"a canvas made in the tree that had none",
         [](Tree& t) { t.street->AddComponent<Canvas>()->sortOrder = 2; }},
        {"the top canvas' tree destroyed", [](Tree& t) { t.world.DestroyImmediate(t.second->gameObject()); }},
        {"the canvases swap order", [](Tree& t) { t.second->sortOrder = -1; }},
        {"the top canvas disabled", [](Tree& t) { t.second->SetEnabled(false); }},
        {"the screen resized", [](Tree& t) { t.ui->SetScreenSize(1080, 1920); }},
        {"the canvas scaled differently",
         [](Tree& t) {
             // Shrink takes the larger of the two ratios: at 1000x1000 that is 1000 / 1080 =
             // 0.926, not 1000 / 1920 = 0.521.
             t.canvas->screenMatchMode = ScreenMatchMode::Shrink;
             t.ui->SetScreenSize(1000, 1000);
         }},
        {"a panel popping in",
         [](Tree& t) {
             auto* pop = t.panel->AddComponent<PanelAnimator>();
             // Lays out with the animator in place before it moves, so that Tick changes scale and
             // alpha between two layouts.
             t.ui->Layout();
             pop->Tick(0.1f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, so that changes do not add up.
        Tree t;
        // This first layout is what gives the system something to remember. Without it both
        // systems would see the tree for the first time and the comparison would prove nothing.
        t.ui->Layout();
        c.change(t);
        const std::vector<Drawn> drawn = DrawnBy(*t.ui);
        // Copied now because the fresh system is about to overwrite the rectangles on these same
        // RectTransforms.
        const std::vector<Rect> rects = LaidOutRects(t.world);

        UISystem fresh(&t.world);
        // The screen size belongs to each UISystem, and some cases change it, so it is carried
        // over.
        fresh.SetScreenSize(t.ui->screenSize().x, t.ui->screenSize().y);
        EXPECT_EQ(drawn, DrawnBy(fresh));
        // Reads the same RectTransforms again, now holding what the fresh system has just worked
        // out.
        EXPECT_EQ(rects, LaidOutRects(t.world));
        // Screen pixels. In the unchanged tree, at a scale of 2/3, the points fall on Over, twice
        // on the bare panel and on empty space. For example, (200, 200) is (300, 300) in reference
        // pixels.
        for (Vec2 at : {Vec2{200, 200}, Vec2{400, 150}, Vec2{500, 400}, Vec2{900, 600}})
            EXPECT_EQ(t.ui->HitTest(at), fresh.HitTest(at)) << at.x << "," << at.y;
    }
}

TEST(LayoutCache, AButtonMovedAfterTheFirstFrameIsClickedWhereItNowIs) {
    Tree t;
    RectTransform* rt = t.button->GetComponent<RectTransform>();
    t.world.Step();
    const Vec2 before = rt->screenRect().center();
    // The button's centre goes from (220, 160) to (700, 540) in reference pixels, on screen from
    // (146.67, 106.67) to (466.67, 360).
    rt->anchoredPosition = {500, 400};
    // The step lays the tree out again; until then screenRect still holds the old place.
    t.world.Step();
    const Vec2 after = rt->screenRect().center();
    EXPECT_NE(before, after);
    EXPECT_FALSE(t.ui->Click(before));
    EXPECT_TRUE(t.ui->Click(after));
    EXPECT_EQ(t.clicks, 1);
}

}  // namespace
}  // namespace vr::uitest
