// Every tool held in the guard's hand, looked at through the real camera while he faces the
// customer: the tool sits low and to the side, so the crosshair and the customer's head stay clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "platform/render/mesh_renderer.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

constexpr float kWidth = 1280, kHeight = 720;
// Share of the screen a held tool may cover.
constexpr float kMostOfScreen = 0.15f;
// Half the side of the square round the crosshair that stays clear, pixels.
constexpr float kCrosshairRoom = 40;

const char* kTools[] = {"JetBag",   "Helmet",    "Headphone",      "XrayScanner",
                        "FaceLock", "HorseMask", "BaseballBat",    "BoxingGlove",
                        "Knucle",   "Scanner",   "FeverChecker",   "DrunkMeter",
                        "Razor",    "Trimmer",   "RejectionStamp", "ApprovalStamp"};

struct ScreenBox {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    void Add(Vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    ScreenBox Clipped() const {
        ScreenBox c;
        c.lo = glm::clamp(lo, Vec2{0, 0}, Vec2{kWidth, kHeight});
        c.hi = glm::clamp(hi, Vec2{0, 0}, Vec2{kWidth, kHeight});
        return c;
    }
    float Area() const { return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y); }
    bool Overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
    std::string Describe() const {
        std::ostringstream out;
        out << "(" << lo.x << ", " << lo.y << ")-(" << hi.x << ", " << hi.y << ")";
        return out.str();
    }
};

// Screen box (pixels, y down) of every drawn shape under an object.
ScreenBox OnScreen(GameObject& root, const Camera& camera) {
    const Mat4 vp = camera.ProjectionMatrix(kWidth / kHeight) * camera.ViewMatrix();
    ScreenBox box;
    for (MeshRenderer* m : root.GetComponentsInChildren<MeshRenderer>()) {
        const Mat4 shape = vp * m->ShapeMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec4 clip = shape * glm::vec4{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                               corner & 4 ? 0.5f : -0.5f, 1};
            // A corner at or behind the eye: the shape fills the view that way.
            if (clip.w <= 1e-4f) clip.w = 1e-4f;
            box.Add({(clip.x / clip.w + 1) * 0.5f * kWidth, (1 - clip.y / clip.w) * 0.5f * kHeight});
        }
    }
    return box;
}

class HeldToolView : public ::testing::TestWithParam<const char*> {};

TEST_P(HeldToolView, TheToolLeavesTheCrosshairAndTheCustomersHeadClear) {
    PlayerScene scene;
    GameObject* tool = scene.Tool(GetParam());
    ASSERT_TRUE(tool);
    scene.Pick(GetParam());
    ASSERT_TRUE(scene.detection->ItemInHand());
    scene.world.Advance(1.0);  // the hands settle into the holding pose
    scene.AimAtReadyCustomer();
    scene.world.Advance(0.2);
    const ScreenBox held = OnScreen(*tool, *scene.camera).Clipped();
    GameObject* customer = scene.manager->firstCustomer->gameObject();
    Transform* head = customer->transform().Find("Hips/Spine/Chest/Neck/Head");
    ASSERT_TRUE(head) << "the customer's head";
    const ScreenBox face = OnScreen(*head->gameObject(), *scene.camera).Clipped();
    ASSERT_GT(face.Area(), 0.0f) << "the head is in view";

    EXPECT_LT(held.Area() / (kWidth * kHeight), kMostOfScreen) << held.Describe();
    ScreenBox crosshair;
    crosshair.Add({kWidth / 2 - kCrosshairRoom, kHeight / 2 - kCrosshairRoom});
    crosshair.Add({kWidth / 2 + kCrosshairRoom, kHeight / 2 + kCrosshairRoom});
    EXPECT_FALSE(held.Overlaps(crosshair)) << held.Describe();
    EXPECT_FALSE(held.Overlaps(face)) << held.Describe() << " head " << face.Describe();
}

// A tool held smaller is its full size again once it leaves the hand, however it leaves.
TEST(HeldToolSize, TheHelmetIsSmallerInHandAndFullSizeOnceItLeaves) {
    struct LetGo {
        const char* how;
        std::function<void(PlayerScene&)> act;
    };
    const LetGo ways[] = {
        {"put back", [](PlayerScene& s) { s.detection->ReturnItem(); }},
        {"thrown",
         [](PlayerScene& s) {
             s.detection->ItemPiked.Get()->GetComponent<Item>()->ThrowBox({0, 0, 0}, 1);
         }},
    };
    for (const LetGo& way : ways) {
        PlayerScene scene;
        GameObject* helmet = scene.Tool("Helmet");
        ASSERT_TRUE(helmet);
        const float onTable = helmet->transform().lossyScale().x;
        scene.Pick("Helmet");
        const float inHand = helmet->transform().lossyScale().x;
        EXPECT_LT(inHand, 0.9f * onTable) << way.how;
        way.act(scene);
        scene.world.Step();
        if (std::string(way.how) == "thrown") {
            EXPECT_NEAR(helmet->transform().lossyScale().x, onTable, 1e-4f) << "in flight";
        }
        scene.world.Advance(Item::kReturnAfterThrow + 1.0);
        EXPECT_TRUE(scene.AtSlot("Helmet")) << way.how;
        EXPECT_NEAR(helmet->transform().lossyScale().x, onTable, 1e-4f) << way.how;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTool, HeldToolView, ::testing::ValuesIn(kTools),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace vr::game
