#pragma once
// Collider shapes. A solid collider under a Rigidbody (on its object or a child) is part of that
// body's compound shape; a trigger under a body follows its transform and reports as the body's;
// a collider without a body is static and follows its transform every physics step. The
// transform's scale applies to the shape (the largest axis for round shapes).
#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace vr {

class PhysicsSystem;
class Rigidbody;
namespace detail {
struct PhysicsWorld;
struct ColliderRec;
}  // namespace detail

// The shape before the transform's scale is applied.
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int axis = 1;         // capsule: 0 X, 1 Y, 2 Z
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // in the object's local space

    // The nearest enabled Rigidbody on this object or above it, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as it stands now.
    Bounds bounds() const;

    virtual ShapeSpec ShapeDesc() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class V>
    static void BaseFields(V& v, Collider& c) {
        v("isTrigger", c.isTrigger);
        v("center", c.center);
    }

private:
    friend class PhysicsSystem;
    friend struct detail::PhysicsWorld;
    PhysicsSystem* system_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    ShapeSpec ShapeDesc() const override;
    template <class V>
    static void Fields(V& v, BoxCollider& c) {
        BaseFields(v, c);
        v("size", c.size);
    }
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeSpec ShapeDesc() const override;
    template <class V>
    static void Fields(V& v, SphereCollider& c) {
        BaseFields(v, c);
        v("radius", c.radius);
    }
};

enum class CapsuleDirection { X, Y, Z };
template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::array<std::string_view, 3> names{"X", "Y", "Z"};
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    CapsuleDirection direction = CapsuleDirection::Y;
    ShapeSpec ShapeDesc() const override;
    template <class V>
    static void Fields(V& v, CapsuleCollider& c) {
        BaseFields(v, c);
        v("radius", c.radius);
        v("height", c.height);
        v("direction", c.direction);
    }
};

}  // namespace vr
