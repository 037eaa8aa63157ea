// More touching pairs than Bullet's preallocated contact pools hold: the rest must still collide.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

using ManyContactsTest = PhysicsTest;

TEST_F(ManyContactsTest, EveryCrateOfALargeDropLandsAndRestsOnTheFloor) {
    constexpr int kSide = 30;  // 900 crate-floor pairs
    GameObject* floor = Make("floor", {0, -0.5f, 0});
    // 64 m wide, while the crate centres run from -30 to 28, so no crate lands near the edge.
    Box(floor, {kSide * 2.0f + 4, 1, kSide * 2.0f + 4});
    std::vector<GameObject*> crates;
    for (int x = 0; x < kSide; ++x)
        for (int z = 0; z < kSide; ++z) {
            // Crates 1 m wide on a 2 m grid never touch each other, which leaves one pair per
            // crate, each with the floor.
            GameObject* crate =
                Make("crate" + std::to_string(crates.size()), {x * 2.0f - kSide, 1.5f, z * 2.0f - kSide});
            Box(crate, {1, 1, 1});
            Body(crate);
            Log(crate);
            crates.push_back(crate);
        }

    // The 1 m drop takes about 0.45 s; the rest is time to settle.
    world.Advance(2.0);
    std::vector<std::string> hits = TakeEvents();
    int landed = 0;
    for (GameObject* crate : crates) {
        const std::string hit = crate->name + ":hit:floor";
        // Exactly one: 0 would be a lost contact, 2 a resting contact reported again.
        EXPECT_EQ(std::count(hits.begin(), hits.end(), hit), 1) << crate->name;
        if (std::abs(crate->transform().position().y - 0.5f) < 0.03f) ++landed;
    }
    EXPECT_EQ(landed, kSide * kSide) << "a crate without a contact would fall through";
}

}  // namespace
}  // namespace vr::physicstest
