#pragma once
// A procedural low-poly shape drawn at its object's transform, flat-shaded in one colour.
// Models are built in content as hierarchies of these.
#include <array>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"

namespace vr {

// Each shape fills the unit box [-0.5, 0.5]^3 before `size` stretches it
// (a sphere of size 1 has radius 0.5; a cylinder's axis is Y). Round parts look round when:
// a capsule is twice as tall as wide (its caps take a quarter of the height each); a hemisphere's
// flat side is at the bottom, so size.y is the dome's height (half the width for a true half ball).
// A cone points up; a wedge is full height at -Z sloping down to +Z; a torus lies flat, tube 0.15
// thick around a 0.35 ring; a plane is one-sided at y = 0 facing up (it draws from both sides).
enum class MeshShape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane, Wedge, Torus, Hemisphere };
template <>
struct EnumNames<MeshShape> {
    static constexpr std::array<std::string_view, 10> names{"Box",      "RoundedBox", "Sphere", "Capsule",
                                                            "Cylinder", "Cone",       "Plane",  "Wedge",
                                                            "Torus",    "Hemisphere"};
};

class MeshRenderer : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{0, 0, 0};    // local offset of the shape from the object's origin
    Vec3 rotation{0, 0, 0};  // local Euler offset of the shape
    Color color{0.8f, 0.8f, 0.8f, 1};
    Color emissive{0, 0, 0, 1};  // added light; neon signs and lamps glow with it
    float emissiveStrength = 1;
    int segments = 12;   // round shapes: sides around
    bool unlit = false;  // drawn in its colour only (sky cards, UI-like signs)

    // The shape's own matrix: the object's world matrix times offset/rotation/size.
    Mat4 ShapeMatrix() const;

    template <class V>
    static void Fields(V& v, MeshRenderer& m) {
        v("shape", m.shape);
        v("size", m.size);
        v("offset", m.offset);
        v("rotation", m.rotation);
        v("color", m.color);
        v("emissive", m.emissive);
        v("emissiveStrength", m.emissiveStrength);
        v("segments", m.segments);
        v("unlit", m.unlit);
    }
};

}  // namespace vr
