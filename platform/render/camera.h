#pragma once
// A perspective camera; the active one with the highest depth draws the world.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vr {

class World;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 300;
    int depth = 0;

    // Left-handed view (+Z forward) and a GL projection for the given aspect (width / height).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // A ray through a viewport point (0..1, origin bottom-left); (0.5, 0.5) is the screen centre.
    Ray ViewportPointToRay(Vec2 viewport, float aspect = 16.0f / 9.0f) const;
    Ray ScreenCentreRay() const { return ViewportPointToRay({0.5f, 0.5f}); }
    // Where a world point lands on the viewport (z = distance in front; negative when behind).
    Vec3 WorldToViewportPoint(Vec3 world, float aspect = 16.0f / 9.0f) const;

    // The camera that draws: active, enabled, highest depth (latest wins ties); nullptr if none.
    static Camera* Main();
    // The same choice among one world's cameras.
    static Camera* MainOf(const World& world);

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    static void Fields(V& v, Camera& c) {
        v("fieldOfView", c.fieldOfView);
        v("nearClipPlane", c.nearClipPlane);
        v("farClipPlane", c.farClipPlane);
        v("depth", c.depth);
    }
};

// Pixels on screen per metre of something one metre away (per radian of view), for a projection
// drawn `viewportHeight` pixels high: proj[1][1] is 1 / tan(half the vertical field).
inline float ScreenPixelsPerUnit(const Mat4& proj, int viewportHeight) {
    return 0.5f * static_cast<float>(viewportHeight > 0 ? viewportHeight : 1) * proj[1][1];
}

}  // namespace vr
