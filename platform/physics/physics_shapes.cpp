// Shapes from collider descriptions, with the transform's scale applied.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace vr::detail {

namespace {
// Bullet dislikes degenerate shapes; a flattened box is still a thin box.
constexpr float kMinSize = 1e-3f;
constexpr float kMargin = 0.04f;
constexpr float kShapeEpsilon = 1e-5f;
}  // namespace

// Kind and axis must match exactly, but each dimension may be off by kShapeEpsilon, so rounding in
// the scale does not make the sync build a new shape.
bool ScaledShape::Near(const ScaledShape& o) const {
    if (kind != o.kind || axis != o.axis) return false;
    Vec3 d = glm::abs(dims - o.dims);
    return d.x <= kShapeEpsilon && d.y <= kShapeEpsilon && d.z <= kShapeEpsilon;
}

ScaledShape ScaleShape(const ShapeSpec& desc, Vec3 scale) {
    scale = glm::abs(scale);
    ScaledShape s;
    s.kind = desc.kind;
    switch (desc.kind) {
        case ShapeSpec::Kind::Box:
            // Bullet takes half extents: size 2 at scale 3 gives 3, and size 0 gives kMinSize.
            s.dims = glm::max(glm::abs(desc.size) * scale * 0.5f, Vec3(kMinSize));
            break;
        case ShapeSpec::Kind::Sphere:
            // The largest axis decides, as the shape must stay round: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            s.dims.x = std::max(std::abs(desc.radius) * std::max({scale.x, scale.y, scale.z}), kMinSize);
            break;
        case ShapeSpec::Kind::Capsule: {
            s.axis = std::clamp(desc.axis, 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != s.axis) across = std::max(across, scale[i]);
            float radius = std::max(std::abs(desc.radius) * across, kMinSize);
            float length = std::abs(desc.height) * scale[s.axis];
            s.dims.x = radius;
            // Bullet's capsule height runs between the cap centres: length 2 with radius 0.5
            // leaves 1, and length 0.6 gives 0 instead of -0.4.
            s.dims.y = std::max(length - 2 * radius, 0.0f);  // a short capsule is a sphere
            break;
        }
    }
    return s;
}

std::unique_ptr<btCollisionShape> MakeShape(const ScaledShape& s) {
    switch (s.kind) {
        case ShapeSpec::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.dims));
            float smallest = std::min({s.dims.x, s.dims.y, s.dims.z});
            // Bullet takes the margin out of the half extents, so it must stay below the thinnest
            // one: 0.01 gets 0.005, while 0.08 and up get the full kMargin.
            box->setMargin(std::min(kMargin, smallest * 0.5f));
            return box;
        }
        case ShapeSpec::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.dims.x);
        case ShapeSpec::Kind::Capsule:
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.dims.x, s.dims.y);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.dims.x, s.dims.y);
            return std::make_unique<btCapsuleShape>(s.dims.x, s.dims.y);
    }
    return nullptr;
}

Pose TransformPose(const Component& c) {
    const Transform* t = c.transform();
    return Pose{t->position(), glm::normalize(t->rotation())};
}

Pose ShapePose(const Collider& c) {
    Pose p = TransformPose(c);
    // The scale keeps its sign here, unlike in ScaleShape, so a mirrored object mirrors its
    // centre: (1, 0, 0) at scale (-2, 1, 1) becomes (-2, 0, 0) before the rotation.
    p.position += p.rotation * (c.center * c.transform()->lossyScale());
    return p;
}

}  // namespace vr::detail
