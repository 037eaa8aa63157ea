// The rejected customer's walk off the street, sampled every frame: the drawn body (every shape of
// the figure, swinging arms included) must never reach the tools table or what lies on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/state/gameplay_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game {
namespace {

using testing::CustomerScene;

struct Box {
    Vec3 lo{1e9f}, hi{-1e9f};
    void Add(Vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::string Describe() const {
        std::ostringstream out;
        out << "(" << lo.x << ", " << lo.y << ", " << lo.z << ")-(" << hi.x << ", " << hi.y << ", " << hi.z
            << ")";
        return out.str();
    }
};

// World box around every drawn shape of an object and its children.
Box DrawnBox(GameObject& root) {
    Box box;
    for (MeshRenderer* m : root.GetComponentsInChildren<MeshRenderer>()) {
        const Mat4 shape = m->ShapeMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            glm::vec4 p{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f, 1};
            box.Add(Vec3(shape * p));
        }
    }
    return box;
}

// Horizontal room between two boxes that share some height; negative when they overlap.
float Gap(const Box& a, const Box& b) {
    if (a.hi.y <= b.lo.y || b.hi.y <= a.lo.y) return 1e9f;
    const float x = std::max(a.lo.x - b.hi.x, b.lo.x - a.hi.x);
    const float z = std::max(a.lo.z - b.hi.z, b.lo.z - a.hi.z);
    return std::max(x, z);
}

// The table's collider, raised to cover the tallest tool standing on it.
Box TableWithTools(World& world) {
    Box box;
    GameObject* table = world.Find("Equipments/Table");
    EXPECT_TRUE(table);
    if (!table) return box;
    const Bounds b = table->GetComponent<Collider>()->bounds();
    box.Add(b.min());
    box.Add(b.max());
    if (GameObject* equipments = world.Find("Equipments"))
        for (Collider* c : equipments->GetComponentsInChildren<Collider>())
            box.hi.y = std::max(box.hi.y, c->bounds().max().y);
    return box;
}

class RejectedPath : public ::testing::TestWithParam<uint64_t> {};

TEST_P(RejectedPath, TheBodyStaysClearOfTheTableAllTheWayOff) {
    CustomerScene scene(GetParam());
    ASSERT_TRUE(GameplayManager::instance);
    GameplayManager::instance->EnableEquipments();
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.FirstReady(); }, 12));
    const Box table = TableWithTools(scene.world);
    Ref<Customer> c = scene.manager->firstCustomer;
    c->RejectedWalk();
    // The figure first turns on the spot (hunching as the sad walk starts); from then on it walks
    // with a good step's room to the table and what lies on it.
    constexpr double kTurned = 0.1;
    constexpr float kRoom = 0.35f;
    float nearest = 1e9f;
    double nearestAt = 0;
    float travelled = 0;
    Vec3 last = c->transform()->position();
    for (double t = 0; c && t < 40; t += scene.world.time.frameStep) {
        scene.world.Step();
        if (!c) break;
        const float gap = Gap(DrawnBox(*c->gameObject()), table);
        if (t >= kTurned && gap < nearest) {
            nearest = gap;
            nearestAt = t;
        }
        travelled += glm::length(c->transform()->position() - last);
        last = c->transform()->position();
    }
    EXPECT_GE(nearest, kRoom) << "at " << nearestAt << " s the body came within " << nearest
                              << " m of the table";
    EXPECT_FALSE(c) << "still on the street after 40 s";
    EXPECT_GT(travelled, 15.0f) << "walked off, not removed on the spot";
}

// Different seeds send different figures (builds, hair, hats) and different queue timings.
INSTANTIATE_TEST_SUITE_P(Figures, RejectedPath, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8));

}  // namespace
}  // namespace vr::game
