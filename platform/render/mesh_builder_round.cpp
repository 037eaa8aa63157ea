// Shapes of revolution about Y (sphere, dome, capsule, cylinder, cone) and the torus.
#include <cmath>
#include <vector>

#include "platform/render/mesh_builder.h"

namespace vr::mesh {

namespace {
constexpr float kPi = 3.14159265358979f;

struct ProfilePoint {
    float radius;
    float y;
};

Vec3 OnRing(float radius, float y, int i, int sides) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return {radius * std::cos(a), y, radius * std::sin(a)};
}

// Turns a profile (bottom to top) around Y; a profile end off the axis gets a flat cap.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, int sides) {
    float lo = profile.front().y, hi = profile.back().y;
    Vec3 inside{0, (lo + hi) / 2, 0};
    const float eps = 1e-5f;
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        ProfilePoint p = profile[k], q = profile[k + 1];
        for (int i = 0; i < sides; ++i) {
            Vec3 a = OnRing(p.radius, p.y, i, sides), b2 = OnRing(p.radius, p.y, i + 1, sides);
            Vec3 c = OnRing(q.radius, q.y, i + 1, sides), d = OnRing(q.radius, q.y, i, sides);
            if (p.radius < eps)
                b.Triangle(a, c, d, inside);
            else if (q.radius < eps)
                b.Triangle(a, b2, c, inside);
            else
                b.Quad(a, b2, c, d, inside);
        }
    }
    for (const ProfilePoint& end : {profile.front(), profile.back()}) {
        if (end.radius < eps) continue;
        Vec3 centre{0, end.y, 0};
        for (int i = 0; i < sides; ++i)
            b.Triangle(centre, OnRing(end.radius, end.y, i, sides), OnRing(end.radius, end.y, i + 1, sides),
                       inside);
    }
}

// A quarter arc from the equator (t = 0) to the pole (t = 1) in `steps` pieces.
void Arc(std::vector<ProfilePoint>& out, float centreY, float height, int steps, bool upward) {
    for (int s = 0; s <= steps; ++s) {
        int k = upward ? s : steps - s;
        float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(steps);
        ProfilePoint p{0.5f * std::cos(a), centreY + (upward ? 1.0f : -1.0f) * height * std::sin(a)};
        if (!out.empty() && std::abs(out.back().y - p.y) < 1e-7f &&
            std::abs(out.back().radius - p.radius) < 1e-7f)
            continue;
        out.push_back(p);
    }
}
}  // namespace

void Sphere(Builder& b, int segments) {
    int quarter = std::max(2, segments / 4);
    std::vector<ProfilePoint> profile;
    Arc(profile, 0, 0.5f, quarter, false);
    Arc(profile, 0, 0.5f, quarter, true);
    Lathe(b, profile, segments);
}

void Hemisphere(Builder& b, int segments) {
    // Flat side down at y = -0.5 rising to the top of the box: size.y is the dome's height.
    std::vector<ProfilePoint> profile;
    Arc(profile, -0.5f, 1.0f, std::max(2, segments / 4), true);
    Lathe(b, profile, segments);
}

void Capsule(Builder& b, int segments) {
    // Caps a quarter of the height each: round when the capsule is twice as tall as it is wide.
    int quarter = std::max(2, segments / 4);
    std::vector<ProfilePoint> profile;
    Arc(profile, -0.25f, 0.25f, quarter, false);
    Arc(profile, 0.25f, 0.25f, quarter, true);
    Lathe(b, profile, segments);
}

void Cylinder(Builder& b, int segments) {
    Lathe(b, {{0.5f, -0.5f}, {0.5f, 0.5f}}, segments);
}

void Cone(Builder& b, int segments) {
    Lathe(b, {{0.5f, -0.5f}, {0.0f, 0.5f}}, segments);
}

void Torus(Builder& b, int segments) {
    // Lying flat in XZ, its outer rim touching the box's sides.
    const float ring = 0.35f, tube = 0.15f;
    int around = segments, sides = std::max(3, segments / 2);
    auto point = [&](int i, int j) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
        float t = 2 * kPi * static_cast<float>(j) / static_cast<float>(sides);
        Vec3 radial{std::cos(a), 0, std::sin(a)};
        return radial * (ring + tube * std::cos(t)) + Vec3{0, tube * std::sin(t), 0};
    };
    for (int i = 0; i < around; ++i) {
        // The middle of the ring's chord: the tube's centre as this piece of it is built.
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(around);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(around);
        Vec3 core = (Vec3{std::cos(a0), 0, std::sin(a0)} + Vec3{std::cos(a1), 0, std::sin(a1)}) * (ring / 2);
        for (int j = 0; j < sides; ++j)
            b.Quad(point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1), core);
    }
}

}  // namespace vr::mesh
