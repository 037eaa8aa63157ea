#pragma once
// Maths conventions: Y up, +Z forward, left-handed, degrees; Euler angles apply Z, then X, then Y.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace vr {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Red() { return {1, 0, 0, 1}; }
    static Color Green() { return {0, 1, 0, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

inline Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// Rotation from Euler degrees: Z first, then X, then Y (all about fixed world axes).
inline Quat Euler(Vec3 deg) {
    return AngleAxis(deg.y, kUp) * AngleAxis(deg.x, kRight) * AngleAxis(deg.z, kForward);
}
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}

// Inverse of Euler(): angles in [0, 360).
Vec3 ToEuler(const Quat& q);

// Rotation whose +Z looks along `forward` with +Y as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Smallest angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b);

inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// The largest difference between matching elements: how far a view or placement has moved.
inline float LargestChange(const Mat4& a, const Mat4& b) {
    float most = 0;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) most = std::max(most, std::abs(a[c][r] - b[c][r]));
    return most;
}

}  // namespace vr
