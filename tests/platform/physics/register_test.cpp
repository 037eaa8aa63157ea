// Content creates physics components by name and binds their authored fields.
#include <gmock/gmock.h>

#include "platform/core/type_registry.h"
#include "platform/physics/register_physics.h"
#include "platform/scene/field_reader.h"
#include "tests/platform/physics/physics_fixture.h"

namespace vr::physicstest {
namespace {

// Resolves every object path to null and keeps each error as "field: message", so a test can
// require that reading left none.
class NoPaths : public ReadContext {
public:
    GameObject* ResolvePath(const std::string&) override { return nullptr; }
    void Error(const std::string& field, const std::string& message) override {
        errors.push_back(field + ": " + message);
    }
    std::vector<std::string> errors;
};

// Looks the type up by name, builds it, fills its fields from the JSON and only then attaches it,
// so the authored values are in place before the object takes ownership. Returns null for an
// unknown type name; otherwise the pointer returned is not an owning one.
Component* Create(GameObject* go, const std::string& type, const char* json, NoPaths& ctx) {
    const ComponentType* t = ComponentTypes::Get().ByName(type);
    if (!t) return nullptr;
    std::unique_ptr<Component> c = t->create();
    Json j = Json::parse(json);
    FieldReader reader(j, ctx);
    t->read(*c, reader);
    reader.ReportUnknown();
    return go->AddComponentInstance(std::move(c));
}

using RegisterTest = PhysicsTest;

TEST_F(RegisterTest, AuthoredCollidersAndBodiesSimulate) {
    RegisterPhysicsComponents();
    NoPaths ctx;
    GameObject* floor = Make("floor", {0, 0, 0});
    // The box is 1 m tall with its centre 0.5 m below the object, so its top is at y = 0 and a
    // ball of radius 0.25 comes to rest with its centre at 0.25.
    auto* box = dynamic_cast<BoxCollider*>(
        Create(floor, "BoxCollider", R"({"size": [10, 1, 10], "center": [0, -0.5, 0]})", ctx));
    GameObject* ball = Make("ball", {0, 3, 0});
    auto* sphere = dynamic_cast<SphereCollider*>(Create(ball, "SphereCollider", R"({"radius": 0.25})", ctx));
    auto* rb = dynamic_cast<Rigidbody*>(
        Create(ball, "Rigidbody", R"({"mass": 3, "drag": 0, "constraints": "FreezeRotation"})", ctx));
    GameObject* zone = Make("zone", {0, 5, 0});
    auto* capsule = dynamic_cast<CapsuleCollider*>(
        Create(zone, "CapsuleCollider",
               R"({"isTrigger": true, "radius": 0.4, "height": 1.8, "direction": "Z"})", ctx));
    EXPECT_THAT(ctx.errors, ::testing::IsEmpty());
    // An unknown type name or a failed cast leaves a null here, so this check has to come before
    // the pointers are used.
    ASSERT_TRUE(box && sphere && rb && capsule);
    EXPECT_EQ(box->size, Vec3(10, 1, 10));
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_FLOAT_EQ(rb->mass, 3);
    EXPECT_TRUE(capsule->isTrigger);
    EXPECT_EQ(capsule->direction, CapsuleDirection::Z);
    Bounds b = capsule->bounds();
    // The capsule lies along Z, so half its height, 1.8 / 2 = 0.9, shows in z and its radius in x.
    EXPECT_NEAR(b.extents.z, 0.9f, 1e-5);
    EXPECT_NEAR(b.extents.x, 0.4f, 1e-5);

    world.Advance(2.0);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f) << "lands on the authored floor's top";
}

}  // namespace
}  // namespace vr::physicstest
