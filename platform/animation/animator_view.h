#pragma once
// What a world's drawing camera can see this frame, for animators that stop posing out of sight.
#include "platform/core/math.h"
#include "platform/render/render_scene.h"

namespace vr {

class Transform;
class World;

// A transform's origin in the world and a scale no smaller than its largest stretch, composed from
// the local poses above it: cheaper than world matrices, for tests that keep a margin.
void OriginAndReachScale(const Transform& t, Vec3& origin, float& scale);

class AnimatorView {
public:
    // From the world's drawing camera for a screen of this aspect (width / height). Without a
    // camera nothing counts as hidden. True when the view differs from the last look.
    bool Look(const World& world, float aspect);
    // A sphere in world space; true when any of it may be on screen.
    bool Sees(Vec3 centre, float radius) const { return !active_ || frustum_.SeesSphere(centre, radius); }
    bool active() const { return active_; }

private:
    struct Eye {
        Vec3 position{0, 0, 0};
        Quat rotation{0, 0, 0, 0};
        float fieldOfView = 0, nearClip = 0, farClip = 0, aspect = 0;
        bool operator==(const Eye&) const = default;
    };
    bool active_ = false;
    Eye eye_;
    Frustum frustum_;
};

}  // namespace vr
