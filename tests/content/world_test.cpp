// The street, the club door, the table and the tools as shipped: loaded headless, checked for what
// play depends on (positions from the street layout, the door's swing, colliders, reach).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "platform/animation/animator.h"
#include "platform/animation/register_animation.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_scene.h"
#include "platform/scene/scene_manager.h"

namespace vr {
namespace {

// Each name is a suffix: the table test looks up "Tool_" and "Slot_" plus the name under
// Equipments, and the template test instantiates "Tool_" plus the name. A new entry therefore
// needs both objects and the template. The names also become test names, so they may hold only
// letters, digits and underscores.
const std::vector<std::string> kTools = {"Scanner",     "XrayScanner", "Headphone",     "FaceLock",
                                         "HorseMask",   "DrunkMeter",  "FeverChecker",  "Helmet",
                                         "BoxingGlove", "Knucle",      "BaseballBat",   "Razor",
                                         "Trimmer",     "JetBag",      "ApprovalStamp", "RejectionStamp"};

// Start of the aiming rays in the reach test, and the guard's end of the corridor to the door.
constexpr Vec3 kGuardEye{0, 1.6f, -2.65f};
constexpr Vec3 kClubDoor{-3, 0, -8};
// These are layer numbers, not masks: a raycast limited to the street needs 1u << 12.
constexpr int kItemLayer = 9, kTableLayer = 10, kStreetLayer = 12;

// The tolerance holds for each axis on its own, so the points may lie up to about 1.7 times the
// tolerance apart.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class GameplayWorld : public ::testing::Test {
protected:
    // The log is cleared before the load, so the records a test reads come from loading this scene
    // onwards. A failed ASSERT here keeps the test body from running, so tests may use physics
    // without a null check.
    void SetUp() override {
        RegisterAnimationComponents();  // idempotent
        Log::Clear();
        LoadResult loaded = SceneManager::Of(world)->LoadSceneNow("Gameplay");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        physics = world.GetSystem<PhysicsSystem>();
        ASSERT_NE(physics, nullptr);
    }

    // A missing object fails the test but does not stop it, so callers must assert on the pointer
    // before they use it.
    GameObject* Required(const std::string& path) {
        GameObject* go = world.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    // The table starts switched off (the controller shows it a few seconds in); tests switch it on.
    GameObject* ShowEquipments() {
        for (const auto& o : world.Objects())
            if (o->name == "Equipments" && !o->transform().parent()) {
                o->SetActive(true);
                // Callers go straight on to collider bounds and raycasts without stepping the
                // world, so the physics side is brought up to date here.
                physics->SyncTransforms();
                return o.get();
            }
        ADD_FAILURE() << "no root object Equipments";
        return nullptr;
    }

    // The direction is normalised here, so callers may pass the difference of two points, and max
    // is still a distance in world units. The direction must not be zero, as that has no
    // normalised form.
    bool Hit(Vec3 from, Vec3 dir, RaycastHit& hit, float max = 50, uint32_t mask = kDefaultRaycastLayers) {
        return physics->Raycast(from, glm::normalize(dir), hit, max, mask);
    }

    GameWorld world;
    PhysicsSystem* physics = nullptr;
};

TEST_F(GameplayWorld, LoadsWithoutErrors) {
    // Only records at Error level fail the test; a warning does not.
    for (const LogRecord& r : Log::Records()) EXPECT_NE(r.level, LogLevel::Error) << r.text;
}

TEST_F(GameplayWorld, GroundAndClubFrontStandWhereTheLayoutSays) {
    RaycastHit hit;
    // Pavement top at 0 where the guard and the customers stand; the road lower, past the kerb.
    struct Down {
        Vec3 at;
        float groundY;
    };
    for (Down d :
         {Down{{0, 5, -2.65f}, 0}, Down{{16, 5, -4.5f}, 0}, Down{{-10, 5, -5}, 0}, Down{{0, 5, 9}, -0.15f}}) {
        // The mask lets only the street layer answer, so a customer or prop on another layer under
        // the ray cannot pass for ground.
        ASSERT_TRUE(Hit(d.at, {0, -1, 0}, hit, 50, 1u << kStreetLayer)) << d.at.x << "," << d.at.z;
        EXPECT_NEAR(hit.point.y, d.groundY, 0.02f) << d.at.x << "," << d.at.z;
        EXPECT_EQ(hit.gameObject->layer, kStreetLayer) << hit.gameObject->name;
    }
    // The club wall's face is the plane z = -8 on both sides of the door...
    for (float x : {10.0f, 0.0f, -1.9f, -4.1f, -12.0f}) {
        // The rays use the default layers, so anything standing between z = -5 and the wall is hit
        // first and fails the test. The samples at -1.9 and -4.1 are 1.1 m to either side of the
        // door's middle at x = -3.
        ASSERT_TRUE(Hit({x, 1.5f, -5}, {0, 0, -1}, hit)) << x;
        EXPECT_NEAR(hit.point.z, -8.0f, 0.02f) << x;
        EXPECT_EQ(hit.gameObject->layer, kStreetLayer);
    }
    // ...over the door it starts at 2.6 m, and through the opening a customer walks into the club.
    ASSERT_TRUE(Hit({-3, 2.75f, -5}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, -8.0f, 0.02f);
    for (float x : {-2.35f, -3.0f, -3.65f}) {
        // The ray must still hit something, but at least 1.5 m behind the wall's face. The door
        // has not been opened in this test, so its leaves must not stop the ray either.
        ASSERT_TRUE(Hit({x, 1.3f, -5}, {0, 0, -1}, hit)) << x;
        EXPECT_LT(hit.point.z, -9.5f) << "doorway blocked at x " << x << " by " << hit.gameObject->name;
    }
}

TEST_F(GameplayWorld, DoorAndItsTriggerAreAtTheDoorway) {
    GameObject* door = Required("ClubDoor");
    GameObject* trigger = Required("ClubDoor/DoorTrigger");
    ASSERT_TRUE(door && trigger);
    ExpectNear(door->transform().position(), kClubDoor, 1e-4f, "ClubDoor");
    ExpectNear(trigger->transform().position(), {-3, 1, -8.8f}, 1e-4f, "DoorTrigger");
    auto* box = trigger->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // The collider can have a centre offset of its own, so the object's position alone does not
    // show that the box covers this point.
    EXPECT_TRUE(box->bounds().Contains({-3, 1, -8.8f}));
    // A customer's body (about 0.5 m wide) walking in along the middle fits between its edges.
    EXPECT_GE(box->bounds().size().x, 1.0f);
    EXPECT_LE(box->bounds().size().x, 1.6f + 1e-3f);
}

TEST_F(GameplayWorld, DoorSwingsIntoTheClubAndShutsAgain) {
    GameObject* door = Required("ClubDoor");
    ASSERT_TRUE(door);
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    Transform* left = door->transform().Find("DoorLeafLeft");
    Transform* right = door->transform().Find("DoorLeafRight");
    ASSERT_TRUE(left && right);
    // The far edge of each leaf, 0.78 m from its hinge.
    auto leftTip = [&] { return left->TransformPoint({0.78f, 1, 0}); };
    // The leaves mirror each other: the left one reaches from its hinge along its +x, the right
    // one along its -x. Both lambdas read the current transform on each call, so they follow the
    // animation.
    auto rightTip = [&] { return right->TransformPoint({-0.78f, 1, 0}); };
    // Taken before any clip plays; the closing half of the test compares against these points.
    const Vec3 shutLeft = leftTip(), shutRight = rightTip();
    EXPECT_NEAR(shutLeft.x, shutRight.x, 0.05f) << "closed leaves meet in the middle";

    animator->Play("CasinoDoorOpen");
    world.Advance(1.0);
    EXPECT_EQ(animator->GetCurrentStateName(), "CasinoDoorOpen");
    for (Vec3 tip : {leftTip(), rightTip()}) {
        // For example, a leaf hinged at x = -3.78 and turned by 90 degrees has its tip near x =
        // -3.78, z = -8.78. That is 0.78 m inside and 0.78 m from the middle, so it passes both
        // checks.
        EXPECT_LT(tip.z, kClubDoor.z - 0.5f) << "a leaf opens into the club, not onto the street";
        EXPECT_GT(std::abs(tip.x - kClubDoor.x), 0.6f) << "an open leaf stands clear of the doorway";
    }

    animator->Play("CasinoDoorClose");
    world.Advance(1.2);
    EXPECT_EQ(animator->GetCurrentStateName(), "CasinoDoorClose");
    // Shutting must bring each tip back to where it was at load, within 1 cm per axis, so repeated
    // opening does not leave the leaves ajar.
    ExpectNear(leftTip(), shutLeft, 0.01f, "left leaf shut");
    ExpectNear(rightTip(), shutRight, 0.01f, "right leaf shut");
}

// Nothing of the street (cars, lamps, bins, the rope) stands in the queue's walk along the club front
// or between the guard and the door. A shape counts as its whole box, grown by half the probes' spacing
// so that nothing thin slips between them.
TEST_F(GameplayWorld, StreetThingsLeaveTheQueuesWalkAndTheGuardsViewOfTheDoorFree) {
    constexpr float kStep = 0.1f;
    struct Corridor {
        const char* what;
        std::vector<Vec3> probes;
        // The limits start inside out, so the first probe sets both. They bound all probes of the
        // corridor and let far shapes be skipped without testing every probe.
        Vec3 lo{1e9f}, hi{-1e9f};
        void Add(Vec3 p) {
            probes.push_back(p);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    } queue{"the queue's walk", {}}, view{"the view of the door", {}};
    // The lowest probes are at 0.15 because the pavement is on the street layer too: its top at 0,
    // grown by 0.05, stays below them. The small 1e-3 added to some loop ends keeps the last row
    // despite rounding in the repeated float additions.
    for (float y = 0.15f; y < 1.9f; y += kStep) {
        for (float x = -22; x <= 17; x += kStep)
            for (float z = -5.2f; z <= -3.8f + 1e-3f; z += kStep) queue.Add({x, y, z});
        // Up to the door frame's face.
        const Vec3 guard{0, y, kGuardEye.z}, door{kClubDoor.x, y, kClubDoor.z + 0.2f};
        // Probes along the line are half a step apart. Guard and door are about 5.96 m apart on
        // the ground, so n is 119, giving 120 points in each of the five side lanes.
        const int n = static_cast<int>(glm::distance(guard, door) / (kStep / 2));
        for (int i = 0; i <= n; ++i)
            for (float side = -0.2f; side <= 0.2f + 1e-3f; side += kStep)
                view.Add(glm::mix(guard, door, float(i) / n) + Vec3{side, 0, 0});
    }
    // Counts the shapes examined, so that a scene without a street cannot pass by having nothing
    // to test.
    int pieces = 0;
    for (const auto& o : world.Objects()) {
        if (o->layer != kStreetLayer || !o->activeInHierarchy()) continue;
        for (MeshRenderer* m : o->GetComponents<MeshRenderer>()) {
            ++pieces;
            // The matrix takes a unit cube centred on the origin, with sides from -0.5 to 0.5, to
            // the piece's box in the world.
            const Mat4 shape = m->ShapeMatrix();
            Vec3 lo{1e9f}, hi{-1e9f};
            for (int c = 0; c < 8; ++c) {
                // The three low bits of c pick the sign on x, y and z: c = 5 gives (0.5, -0.5,
                // 0.5). Transforming all eight corners gives the world limits of a turned box as
                // well.
                const Vec4 unit{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1};
                const Vec3 corner = Vec3(shape * unit);
                lo = glm::min(lo, corner);
                hi = glm::max(hi, corner);
            }
            // The growth of 0.05 m has to be expressed in the cube's own units, so it is divided
            // by the box's world size on that axis, which is the length of the matrix column. A
            // post 0.02 m wide gets 0.5 + 0.05 / 0.02 = 3, which is 0.06 m from its centre: its
            // half width of 0.01 plus 0.05. The lower bound of 1e-6 avoids a division by zero.
            Vec3 limit;
            for (int a = 0; a < 3; ++a)
                limit[a] = 0.5f + kStep / 2 / std::max(glm::length(Vec3(shape[a])), 1e-6f);
            const Mat4 toShape = glm::inverse(shape);
            for (const Corridor* corridor : {&queue, &view}) {
                // A quick test on world boxes before the exact one. Its margin is a full step
                // because growing a turned box by 0.05 on each of its own axes can move a corner
                // up to about 0.087 along a world axis.
                if (glm::any(glm::lessThan(hi + kStep, corridor->lo)) ||
                    glm::any(glm::greaterThan(lo - kStep, corridor->hi)))
                    continue;
                for (const Vec3& p : corridor->probes) {
                    // In the cube's space the box is symmetric about the origin, so the absolute
                    // value lets one comparison per axis cover both sides.
                    const Vec3 q = glm::abs(Vec3(toShape * Vec4(p, 1)));
                    if (q.x < limit.x && q.y < limit.y && q.z < limit.z) {
                        ADD_FAILURE() << o->Path() << " stands in " << corridor->what << " at (" << p.x
                                      << ", " << p.y << ", " << p.z << ")";
                        // One report per piece and corridor is enough; the probes inside the same
                        // box would repeat it.
                        break;
                    }
                }
            }
        }
    }
    EXPECT_GT(pieces, 100) << "the street is missing";
}

TEST_F(GameplayWorld, TableIsAtTheGuardsPlaceAndBlocksWalking) {
    GameObject* equipments = ShowEquipments();
    ASSERT_TRUE(equipments);
    GameObject* table = Required("Equipments/Table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->layer, kTableLayer);
    auto* box = table->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    Bounds b = box->bounds();
    // The box is 2.8 m wide, 0.95 m high and 0.75 m deep, centred on z = -3.45. The tool test
    // relies on the same top, half sizes and centre.
    ExpectNear(b.min(), {-1.4f, 0, -3.825f}, 0.01f, "table min");
    ExpectNear(b.max(), {1.4f, 0.95f, -3.075f}, 0.01f, "table max");
    // Standing between the guard and the ready customer.
    EXPECT_LT(b.max().z, kGuardEye.z - 0.2f);
    // The near edge at -3.075 must stay below -2.85, and the far edge at -3.825 above -4.2, which
    // keeps a gap on both sides.
    EXPECT_GT(b.min().z, -4.5f + 0.3f);
}

TEST_F(GameplayWorld, EveryToolLiesOnItsSlotWithinReachOfTheGuard) {
    GameObject* equipments = ShowEquipments();
    ASSERT_TRUE(equipments);
    for (const std::string& name : kTools) {
        SCOPED_TRACE(name);
        GameObject* tool = world.Find("Equipments/Tool_" + name);
        GameObject* slot = world.Find("Equipments/Slot_" + name);
        ASSERT_TRUE(tool && slot);
        // Returning to the table puts the tool at its slot's local pose: they must agree.
        ExpectNear(tool->transform().localPosition, slot->transform().localPosition, 1e-4f, "slot position");
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // of 0.9999 allows a difference of about 1.6 degrees.
        EXPECT_GT(glm::abs(glm::dot(tool->transform().localRotation, slot->transform().localRotation)),
                  0.9999f);

        auto* collider = tool->GetComponent<Collider>();
        ASSERT_NE(collider, nullptr);
        Bounds b = collider->bounds();
        EXPECT_NEAR(b.min().y, 0.95f, 0.03f) << "rests on the table top";
        // Only the centre has to lie over the table top, so a long tool may overhang the edge.
        EXPECT_LT(std::abs(b.center.x), 1.4f);
        EXPECT_LT(std::abs(b.center.z - -3.45f), 0.375f);

        RaycastHit hit;
        // Aims at the centre of the tool's bounds with a reach of 2 m. Any other collider on the
        // way, a neighbouring tool included, is hit first and fails the next check.
        ASSERT_TRUE(Hit(kGuardEye, b.center - kGuardEye, hit, 2.0f)) << "out of reach";
        EXPECT_EQ(hit.collider, collider) << "the aim at it hits " << hit.gameObject->name << " first";
    }
}

TEST_F(GameplayWorld, LightsStayWithinWhatTheRendererDraws) {
    // Every light that is not directional counts as a point light, and lights on inactive objects
    // count too.
    int points = 0, suns = 0;
    for (const auto& o : world.Objects())
        for (Light* l : o->GetComponents<Light>()) (l->type == LightType::Directional ? suns : points)++;
    EXPECT_EQ(suns, 1);
    EXPECT_GE(points, 4);
    EXPECT_LE(points, RenderScene::kMaxPointLights);
}

// No scene is loaded here: each tool is made from its template alone in a fresh world, so these
// tests do not depend on the table.
class ToolTemplate : public ::testing::TestWithParam<std::string> {
protected:
    GameWorld world;
};

TEST_P(ToolTemplate, IsAPickableItemWithAGripAndAHiddenOutline) {
    const std::string name = "Tool_" + GetParam();
    GameObject* tool = SceneManager::Of(world)->Instantiate(name, {0, 5, 0}, Quat{1, 0, 0, 0});
    ASSERT_NE(tool, nullptr);
    world.Step();
    EXPECT_EQ(tool->tag, "Item");
    EXPECT_EQ(tool->layer, kItemLayer);

    auto* body = tool->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The tool was placed 5 m up with nothing under it. Falling for a single step of 1/60 s would
    // already move it by more than a millimetre, well over the tolerance below.
    EXPECT_TRUE(body->isKinematic);
    // Still where it was put: a kinematic body on the table does not fall.
    EXPECT_NEAR(tool->transform().position().y, 5.0f, 1e-4f);

    auto* outline = tool->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled());
    ASSERT_NE(tool->transform().Find("HoldPoint"), nullptr);

    // The model is the first child (breaking an item hides it), and the collider covers all of it.
    ASSERT_GE(tool->transform().childCount(), 2);
    GameObject* model = tool->transform().GetChild(0)->gameObject();
    EXPECT_EQ(model->name, "Model");
    auto pieces = model->GetComponentsInChildren<MeshRenderer>();
    EXPECT_GE(pieces.size(), 6u);
    auto* collider = tool->GetComponent<Collider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->isTrigger);
    Bounds b = collider->bounds();
    // Extents are half sizes, so this allows 5 mm on every side and adds 1 cm to each full size
    // measured below.
    b.extents += Vec3(0.005f);
    for (MeshRenderer* m : pieces) {
        // The origin of the unit cube is the piece's centre; its corners are not tested.
        Vec3 centre = Vec3(m->ShapeMatrix() * Vec4(0, 0, 0, 1));
        EXPECT_TRUE(b.Contains(centre)) << "a piece sticks out of the collider";
    }
    EXPECT_LT(glm::length(b.size()), 1.3f) << "bigger than anything a guard holds in one hand";
}

// The tool's name ends the test's name, so a failure shows which template broke.
INSTANTIATE_TEST_SUITE_P(AllTools, ToolTemplate, ::testing::ValuesIn(kTools),
                         [](const auto& p) { return p.param; });

class HandsTemplate : public ::testing::TestWithParam<std::string> {
protected:
    GameWorld world;
};

TEST_P(HandsTemplate, HasTwoArmsInFrontOfTheCameraAndAnAnchorInTheRightHand) {
    // Placed at the origin without rotation, so the world positions below read as offsets from the
    // eye, with +x to the right and +z ahead.
    GameObject* hands = SceneManager::Of(world)->Instantiate(GetParam(), {0, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_NE(hands, nullptr);
    Transform* right = hands->transform().Find("RightArm");
    Transform* left = hands->transform().Find("LeftArm");
    ASSERT_TRUE(right && left);
    EXPECT_GT(right->position().x, 0.1f);
    EXPECT_LT(left->position().x, -0.1f);
    Transform* anchor = hands->transform().Find("RightArm/RightHand/HandAnchor");
    ASSERT_NE(anchor, nullptr);
    Vec3 a = anchor->position();
    // In front of the eye, low and to the right, where a held tool is in view.
    EXPECT_GT(a.z, 0.3f);
    EXPECT_LT(a.z, 0.8f);
    EXPECT_GT(a.x, 0.05f);
    EXPECT_LT(a.y, -0.1f);
    // Counted over the whole hierarchy, so both arms together must have 20 pieces.
    EXPECT_GE(hands->GetComponentsInChildren<MeshRenderer>().size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(BothModels, HandsTemplate, ::testing::Values("Hands_0", "Hands_1"));

}  // namespace
}  // namespace vr
