// Where the approve/reject panel sits on a real screen: it is up the whole time a customer stands
// ready, so it must cover neither the tool in the guard's hand nor the panels shown beside it.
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

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
    return out.str();
}

// The screen rectangle (pixels, y down) that a world box covers through the camera.
Rect OnScreen(const Camera& camera, const Bounds& box) {
    const Mat4 viewProjection = camera.ProjectionMatrix(kWidth / kHeight) * camera.ViewMatrix();
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    const Vec3 lo = box.min(), hi = box.max();
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        glm::vec4 clip = viewProjection * glm::vec4(p, 1);
        Vec2 screen{(clip.x / clip.w + 1) * 0.5f * kWidth, (1 - clip.y / clip.w) * 0.5f * kHeight};
        r.min = glm::min(r.min, screen);
        r.max = glm::max(r.max, screen);
    }
    return r;
}

class VerdictPanelLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ui = scene.world.GetSystem<UISystem>();
        ASSERT_TRUE(ui);
        ui->SetScreenSize(kWidth, kHeight);
        ASSERT_TRUE(scene.detection->ApproveOrRejectPanel);
    }
    // The panel as it is when a tool is in hand and the customer it is for stands ready.
    Rect PanelWithToolInHand(const std::string& tool) {
        scene.Pick(tool);
        scene.AimAtReadyCustomer();
        scene.world.Step();
        EXPECT_TRUE(scene.detection->ApproveOrRejectPanel->activeSelf()) << "up while the customer is ready";
        ui->Layout();
        return scene.detection->ApproveOrRejectPanel->GetComponent<RectTransform>()->screenRect();
    }

    // By path from an active root, switched off or not.
    GameObject* FindAny(const std::string& path) {
        size_t slash = path.find('/');
        GameObject* root = scene.world.Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform().Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }

    PlayerScene scene;
    UISystem* ui = nullptr;
};

TEST_F(VerdictPanelLayout, LeavesTheToolInTheGuardsHandInSight) {
    GameObject* phones = scene.Tool("Headphone");
    ASSERT_TRUE(phones);
    Rect panel = PanelWithToolInHand("Headphone");
    auto* collider = phones->GetComponentInChildren<Collider>();
    ASSERT_TRUE(collider);
    Rect held = OnScreen(*scene.camera, collider->bounds());
    ASSERT_LT(held.min.x, kWidth) << "the held tool is on screen at all";
    ASSERT_LT(held.min.y, kHeight);
    EXPECT_FALSE(Overlap(panel, held))
        << "panel " << Describe(panel) << " covers the tool at " << Describe(held);
}

TEST_F(VerdictPanelLayout, SharesTheScreenWithThePanelsShownBesideIt) {
    Rect panel = PanelWithToolInHand("Headphone");
    // Everything that can be up while a customer waits for the verdict, touch controls included.
    const char* beside[] = {"HUD/TaskBadge",
                            "HUD/CoinCounter",
                            "HUD/PauseButton",
                            "HUD/ObjectivePanel",
                            "HUD/MessagePanel",
                            "QuestUI/QuestPanel",
                            "QuestUI/NotificationPanel",
                            "Controls/UseButton",
                            "Controls/PickButton",
                            "Controls/ThrowButton",
                            "Controls/PunchButton",
                            "Controls/Crosshair",
                            "Controls/TouchControls",
                            "Controls/TouchControls/Joystick",
                            "Controls/TouchControls/JumpButton"};
    for (const char* path : beside) {
        GameObject* other = FindAny(path);
        ASSERT_TRUE(other) << path;
        other->SetActive(true);
    }
    ui->Layout();
    for (const char* path : beside) {
        if (std::string(path) == "Controls/TouchControls") continue;  // the full-screen holder
        SCOPED_TRACE(path);
        Rect r = FindAny(path)->GetComponent<RectTransform>()->screenRect();
        EXPECT_FALSE(Overlap(panel, r)) << "panel " << Describe(panel) << " meets " << Describe(r);
    }
}

}  // namespace
}  // namespace vr::game
