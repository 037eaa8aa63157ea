// The hint arrows on the real gameplay scene follow their tools as the guard turns: on the tool
// while it is in view, pinned to the screen edge on the tool's side when it is not.
#include "game/feedback/tool_arrow.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

constexpr float kWidth = 1280, kHeight = 720;

// By path, inactive objects too (a hint put away is still there).
GameObject* FindAny(World& world, const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = world.Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

struct Hint {
    const char* path;
    const char* tool;
};
constexpr Hint kHints[] = {{"HUD/ScannerArrow", "Scanner"}, {"HUD/FirstArrow", "XrayScanner"}};

class ToolArrowTest : public ::testing::TestWithParam<Hint> {
protected:
    void SetUp() override {
        ui = scene.world.GetSystem<UISystem>();
        ASSERT_TRUE(ui);
        ui->SetScreenSize(kWidth, kHeight);
        hint = FindAny(scene.world, GetParam().path);
        ASSERT_TRUE(hint);
        ASSERT_TRUE(hint->GetComponent<ToolArrow>());
        // Both hints are tested whichever step the guard is at.
        hint->SetActive(true);
        rig = scene.world.Find("Player");
        ASSERT_TRUE(rig);
        homeYaw = ToEuler(rig->transform().rotation()).y;
        scene.world.Step();
    }
    // Turns the rig like the mouse does (positive turns right) and runs a frame.
    void Turn(float degrees) {
        rig->transform().SetRotation(Euler(0, homeYaw + degrees, 0));
        scene.world.Step();
    }
    // The tool's top on screen, projected here from the camera's own matrices.
    Vec2 ToolTop() {
        const Bounds b = scene.Tool(GetParam().tool)->GetComponentInChildren<Collider>()->bounds();
        const Mat4 vp = scene.camera->ProjectionMatrix(kWidth / kHeight) * scene.camera->ViewMatrix();
        const glm::vec4 clip = vp * glm::vec4(b.center.x, b.max().y, b.center.z, 1);
        return {(clip.x / clip.w + 1) * 0.5f * kWidth, (1 - clip.y / clip.w) * 0.5f * kHeight};
    }
    // The tool's top in the camera's frame (+Z ahead, +X right).
    Vec3 ToolInCamera() {
        const Bounds b = scene.Tool(GetParam().tool)->GetComponentInChildren<Collider>()->bounds();
        const Transform& eye = *scene.camera->transform();
        const Vec3 d = Vec3{b.center.x, b.max().y, b.center.z} - eye.position();
        const Vec3 forward = eye.forward(), right = eye.right();
        return {glm::dot(d, right), 0, glm::dot(d, forward)};
    }
    Rect HintRect() { return hint->GetComponent<RectTransform>()->screenRect(); }
    Vec2 Tip() {
        const Rect r = FindAny(scene.world, std::string(GetParam().path) + "/Arrow")
                           ->GetComponent<RectTransform>()
                           ->screenRect();
        return {r.center().x, r.max.y};
    }
    std::string Sprite() {
        return FindAny(scene.world, std::string(GetParam().path) + "/Arrow")->GetComponent<Image>()->sprite;
    }
    bool OnScreen(const Rect& r) {
        return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= kWidth && r.max.y <= kHeight;
    }

    PlayerScene scene;
    UISystem* ui = nullptr;
    GameObject* hint = nullptr;
    GameObject* rig = nullptr;
    float homeYaw = 0;
};

TEST_P(ToolArrowTest, TheTipStaysOnTheToolAsTheViewTurns) {
    Vec2 before{0, 0};
    for (float turn : {0.0f, 8.0f, -8.0f, 15.0f}) {
        Turn(turn);
        const Vec2 tool = ToolTop(), tip = Tip();
        EXPECT_NEAR(tip.x, tool.x, 2.0f) << "turned " << turn;
        EXPECT_NEAR(tip.y, tool.y, 2.0f) << "turned " << turn;
        EXPECT_EQ(Sprite(), "arrow_down") << "turned " << turn;
        if (turn == 8.0f) {
            EXPECT_LT(tip.x, before.x - 50) << "turning right moves the tool left on screen";
        }
        before = tip;
    }
}

// Screen direction (y down) a sprite points in.
Vec2 Pointing(const std::string& sprite) {
    if (sprite == "arrow_left") return {-1, 0};
    if (sprite == "arrow_right") return {1, 0};
    if (sprite == "arrow_up") return {0, -1};
    return {0, 1};
}

TEST_P(ToolArrowTest, AToolOutOfViewPinsTheHintToTheEdgeOnItsSide) {
    for (float turn : {80.0f, -80.0f, 110.0f, -110.0f, 150.0f, -150.0f}) {
        Turn(turn);
        const Rect r = HintRect();
        EXPECT_TRUE(OnScreen(r)) << "turned " << turn << ": (" << r.min.x << ", " << r.min.y << ")-("
                                 << r.max.x << ", " << r.max.y << ")";
        const std::string sprite = Sprite();
        const Vec3 seen = ToolInCamera();
        const int side = seen.x < 0 ? -1 : 1;
        if (seen.z <= 0) {
            // Behind the guard the hint says which way to turn.
            EXPECT_EQ(sprite, side < 0 ? "arrow_left" : "arrow_right") << "turned " << turn;
        } else {
            // In front but outside the view: the projection is still right about the direction.
            EXPECT_GT(glm::dot(Pointing(sprite), ToolTop() - r.center()), 0.0f)
                << "turned " << turn << " the arrow shows " << sprite;
        }
        EXPECT_EQ(r.center().x < kWidth / 2 ? -1 : 1, side) << "turned " << turn;
        const bool atEdge = r.min.x < 0.05f * kWidth || r.max.x > 0.95f * kWidth || r.max.y > 0.95f * kHeight;
        EXPECT_TRUE(atEdge) << "turned " << turn;
    }
    Turn(0);
    EXPECT_EQ(Sprite(), "arrow_down") << "back in view, the arrow points down at the tool again";
}

TEST_P(ToolArrowTest, StepsAsideFromThePickButtonWhileItIsUp) {
    // Aiming at each tool in turn brings the pick button up with the view somewhere else each time.
    GameObject* pick = scene.detection->ItemPikBtn.Get();
    ASSERT_TRUE(pick);
    for (const char* tool :
         {"JetBag", "Helmet", "Headphone", "XrayScanner", "FaceLock", "HorseMask", "BaseballBat",
          "BoxingGlove", "Knucle", "Scanner", "FeverChecker", "DrunkMeter", "Razor", "Trimmer"}) {
        scene.AimAtTool(tool);
        scene.world.Step();  // the button's own layout comes after the hint's move
        scene.world.Step();
        ASSERT_TRUE(pick->activeInHierarchy()) << tool;
        const Rect button = pick->GetComponent<RectTransform>()->screenRect();
        const Rect r = HintRect();
        const bool overlap = r.min.x < button.max.x && button.min.x < r.max.x && r.min.y < button.max.y &&
                             button.min.y < r.max.y;
        EXPECT_FALSE(overlap) << "aiming at " << tool;
        EXPECT_TRUE(OnScreen(r)) << "aiming at " << tool;
    }
}

TEST_P(ToolArrowTest, ALookStraightDownAtTheFloorPointsTheArrowUp) {
    // Pitched far down, the table is above the top edge.
    scene.camera->transform()->localRotation = Euler(85, 0, 0);
    scene.world.Step();
    EXPECT_EQ(Sprite(), "arrow_up");
    EXPECT_TRUE(OnScreen(HintRect()));
    EXPECT_LT(HintRect().min.y, 0.1f * kHeight);
}

INSTANTIATE_TEST_SUITE_P(Hints, ToolArrowTest, ::testing::ValuesIn(kHints),
                         [](const auto& p) { return std::string(p.param.tool); });

}  // namespace
}  // namespace vr::game
