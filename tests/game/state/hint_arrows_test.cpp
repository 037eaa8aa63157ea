// The new player's hint arrows in the view the guard opens with: each must point at what its
// caption names, and stay clear of the pick button that comes up when the guard aims at that tool.
// (Both are shown here; in play they come one at a time.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

constexpr float kWidth = 1280, kHeight = 720;

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class HintArrows : public ::testing::Test {
protected:
    void SetUp() override {
        ui = scene.world.GetSystem<UISystem>();
        ASSERT_TRUE(ui);
        ui->SetScreenSize(kWidth, kHeight);
        scene.world.Step();
        for (const char* hint : {"FirstArrow", "ScannerArrow"})
            if (Transform* t = scene.world.Find("HUD")->transform().Find(hint))
                t->gameObject()->SetActive(true);
        scene.world.Step();  // the opening view, untouched
        ui->Layout();
    }
    // Screen rectangle (pixels, y down) of a tool's collider in the current view.
    Rect ToolOnScreen(const std::string& name) {
        GameObject* tool = scene.Tool(name);
        EXPECT_TRUE(tool) << name;
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        if (!tool) return r;
        const Bounds box = tool->GetComponentInChildren<Collider>()->bounds();
        const Mat4 vp = scene.camera->ProjectionMatrix(kWidth / kHeight) * scene.camera->ViewMatrix();
        const Vec3 lo = box.min(), hi = box.max();
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
            glm::vec4 clip = vp * glm::vec4(p, 1);
            Vec2 s{(clip.x / clip.w + 1) * 0.5f * kWidth, (1 - clip.y / clip.w) * 0.5f * kHeight};
            r.min = glm::min(r.min, s);
            r.max = glm::max(r.max, s);
        }
        return r;
    }
    Rect RectOf(const std::string& path) {
        GameObject* go = scene.world.Find(path);
        EXPECT_TRUE(go) << path;
        return go ? go->GetComponent<RectTransform>()->screenRect() : Rect{};
    }
    // The point of a downward arrow: the middle of its rectangle's lower edge.
    Vec2 TipOf(const std::string& arrowPath) {
        Rect r = RectOf(arrowPath);
        return {(r.min.x + r.max.x) * 0.5f, r.max.y};
    }

    PlayerScene scene;
    UISystem* ui = nullptr;
};

TEST_F(HintArrows, TheScannerArrowPointsAtTheBodyScanner) {
    Vec2 tip = TipOf("HUD/ScannerArrow/Arrow");
    Rect scanner = ToolOnScreen("Scanner");
    EXPECT_TRUE(scanner.Contains(tip))
        << "tip (" << tip.x << ", " << tip.y << ") scanner " << Describe(scanner);
}

TEST_F(HintArrows, TheFirstArrowPointsAtSomeToolOnTheTable) {
    Vec2 tip = TipOf("HUD/FirstArrow/Arrow");
    bool onATool = false;
    for (const char* name :
         {"Helmet", "Headphone", "XrayScanner", "FaceLock", "BoxingGlove", "Knucle", "Scanner"})
        onATool = onATool || ToolOnScreen(name).Contains(tip);
    EXPECT_TRUE(onATool) << "tip (" << tip.x << ", " << tip.y << ")";
}

TEST_F(HintArrows, NeitherArrowMeetsThePickButtonOrTheOther) {
    GameObject* pick = scene.detection->ItemPikBtn.Get();
    ASSERT_TRUE(pick);
    pick->SetActive(true);
    ui->Layout();
    const Rect button = pick->GetComponent<RectTransform>()->screenRect();
    const char* parts[] = {"Bubble", "Arrow"};
    for (const char* arrow : {"HUD/ScannerArrow", "HUD/FirstArrow"})
        for (const char* part : parts) {
            Rect r = RectOf(std::string(arrow) + "/" + part);
            EXPECT_FALSE(Overlap(r, button)) << arrow << "/" << part << " " << Describe(r);
        }
    for (const char* a : parts)
        for (const char* b : parts) {
            Rect first = RectOf(std::string("HUD/FirstArrow/") + a);
            Rect scanner = RectOf(std::string("HUD/ScannerArrow/") + b);
            EXPECT_FALSE(Overlap(first, scanner))
                << a << " " << Describe(first) << " / " << b << " " << Describe(scanner);
        }
}

}  // namespace
}  // namespace vr::game
