// Figures the guard cannot see stop posing on the real street: passers-by behind him keep walking
// their routes with their limbs still, the customer in front of him is posed every frame, and a
// passer-by he turns to face is walking mid-stride the frame he sees it.
#include <gtest/gtest.h>

#include <vector>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/camera.h"
#include "tests/game/street/street_scene.h"

namespace vr::game {
namespace {

using testing::StreetScene;

// Turns the drawing camera toward a point after everything else has moved it this frame.
class FaceLate : public Component {
public:
    Transform* camera = nullptr;
    Vec3 target{0, 0, 0};
    bool on = false;
    void LateUpdate() override {
        if (on) camera->LookAt(target);
    }
};

// The local rotations of a figure's parts, depth first.
void PoseOf(const Transform* t, std::vector<Quat>& out) {
    out.push_back(t->localRotation);
    for (const Transform* c : t->children()) PoseOf(c, out);
}

std::vector<Quat> PoseOf(const Transform* t) {
    std::vector<Quat> out;
    PoseOf(t, out);
    return out;
}

struct Walker {
    Animator* animator;
    Transform* root;
};

std::vector<Walker> WalkersOnTheStreet(World& world) {
    std::vector<Walker> out;
    for (Animator* a : world.FindObjectsOfType<Animator>())
        if (a->controller == "PedestrianWalk" && a->isActiveAndEnabled()) out.push_back({a, a->transform()});
    return out;
}

TEST(OutOfSight, PassersByBehindTheGuardKeepWalkingUnposedAndAreMidStrideWhenHeTurns) {
    StreetScene scene;
    scene.world.Advance(22);  // past the cutscene: the guard faces the club, the street behind him
    Camera* camera = Camera::MainOf(scene.world);
    ASSERT_TRUE(camera);
    const Vec3 eye = camera->transform()->position(), ahead = camera->transform()->forward();

    CustomerManager* customers = CustomerManager::instance.Get();
    ASSERT_TRUE(customers && customers->firstCustomer);
    Animator* front = customers->firstCustomer->animator();
    ASSERT_TRUE(front);
    EXPECT_FALSE(front->poseOwed()) << "the customer in front of the guard is posed";

    std::vector<Walker> behind;
    for (const Walker& w : WalkersOnTheStreet(scene.world))
        if (glm::dot(w.root->position() - eye, ahead) < -4) behind.push_back(w);
    ASSERT_FALSE(behind.empty()) << "no passer-by behind the guard at 22 s";
    const Walker w = behind.front();
    const std::vector<Quat> limbs = PoseOf(w.root);
    const Vec3 from = w.root->position();
    scene.world.Advance(0.5);
    EXPECT_TRUE(w.animator->poseOwed());
    EXPECT_GT(glm::length(w.root->position() - from), 0.3f) << "its route goes on";
    EXPECT_EQ(PoseOf(w.root), limbs) << "its limbs wait while nobody sees them";

    auto* face = camera->gameObject()->AddComponent<FaceLate>();
    face->camera = camera->transform();
    face->target = w.root->position() + Vec3(0, 1, 0);
    face->on = true;
    scene.world.AdvanceFrames(1);
    EXPECT_FALSE(w.animator->poseOwed());
    EXPECT_NE(PoseOf(w.root), limbs) << "seen, it is posed for where it is in its stride";
}

}  // namespace
}  // namespace vr::game
