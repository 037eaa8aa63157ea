#pragma once
// A simulated body. Dynamic bodies move under forces and write their pose back to the transform
// after each physics step; kinematic ones follow the transform (tweens move them) and push
// dynamic bodies out of the way. Setting the transform of a dynamic body teleports it.
#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

class btRigidBody;

namespace vr {

class PhysicsSystem;
namespace detail {
struct PhysicsWorld;
struct BodyRec;
}  // namespace detail

enum class RigidbodyConstraints { None, FreezePosition, FreezeRotation, FreezeAll };
template <>
struct EnumNames<RigidbodyConstraints> {
    static constexpr std::array<std::string_view, 4> names{"None", "FreezePosition", "FreezeRotation",
                                                           "FreezeAll"};
};

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Impulse,         // newton-seconds, now: velocity changes by impulse / mass
    VelocityChange,  // metres per second, now, whatever the mass
    Acceleration,    // metres per second squared over the next step, whatever the mass
};

class Rigidbody : public Component {
public:
    // Authored; changes are picked up by the next call or physics step.
    float mass = 1.0f;
    float drag = 0.0f;          // per second, linear
    float angularDrag = 0.05f;  // per second
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 w);

    // No effect on kinematic or inactive bodies.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes away from `centre`, fading to nothing at `radius` (0: full force at any distance);
    // `upwardsModifier` lowers the centre to lift the body. A centre on the body itself pushes
    // back against its motion (straight up when it is still), so a hit thing bounces off.
    void AddExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the object; a kinematic body sweeps there during the next step, a dynamic one jumps.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    static void Fields(V& v, Rigidbody& c) {
        v("mass", c.mass);
        v("drag", c.drag);
        v("angularDrag", c.angularDrag);
        v("useGravity", c.useGravity);
        v("isKinematic", c.isKinematic);
        v("constraints", c.constraints);
    }

private:
    friend class PhysicsSystem;
    friend struct detail::PhysicsWorld;
    // The Bullet body with the authored settings applied, or nullptr when not simulated.
    btRigidBody* LiveBody() const;
    PhysicsSystem* system_ = nullptr;
    detail::BodyRec* rec_ = nullptr;
};

}  // namespace vr
