// What each kind of tween reads when it begins and writes as it plays.
#include <cmath>
#include <utility>

#include "platform/core/transform.h"
#include "platform/tween/tween_system.h"

namespace vr {

namespace {

constexpr float kPi = 3.14159265358979f;

// The same input gives the same output, so a shake can be evaluated again at any moment without
// stored state.
uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uses the top 24 bits, which a float holds exactly, so the result is at least 0 and always below
// 1.
float Unit(uint64_t h) {
    return static_cast<float>(h >> 40) / static_cast<float>(1u << 24);
}

// An even z and an even angle around it spread directions evenly over the sphere. The max keeps
// rounding from handing sqrt a negative number.
Vec3 RandomDirection(uint64_t h) {
    float z = Unit(h) * 2 - 1;
    float phi = Unit(Mix(h)) * 2 * kPi;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Offset of the shake's i-th turning point out of n; the first and the last are the rest position.
// A pure function of (seed, pass, i) so that any moment of any pass can be evaluated directly.
Vec3 ShakePoint(const TweenSlot& s, int pass, int i, int n) {
    if (i <= 0 || i >= n) return Vec3{0};
    uint64_t passSeed = Mix(s.seed ^ (static_cast<uint64_t>(pass) * 0x632be59bd9b4e019ull));
    Vec3 base = RandomDirection(passSeed);
    // Each point swings back across the rest position, turned off the line by up to `randomness` degrees.
    Vec3 dir = (i % 2) ? base : -base;
    uint64_t h = Mix(passSeed + static_cast<uint64_t>(i));
    // From -randomness to +randomness: a Unit of 0.75 with 90 gives 45.
    float angle = (Unit(h) * 2 - 1) * s.randomness;
    Vec3 axis = glm::cross(dir, RandomDirection(Mix(h)));
    // When the two directions are nearly parallel the cross product has no usable axis, so the
    // point stays on the line.
    if (glm::dot(axis, axis) > 1e-8f) dir = AngleAxis(angle, axis) * dir;
    // With n = 10, point 1 keeps 0.9 of the strength and point 9 keeps 0.1.
    float amp = s.fadeOut ? 1 - static_cast<float>(i) / static_cast<float>(n) : 1.0f;
    return dir * s.strength * amp;
}

Vec3 ShakeOffset(const TweenSlot& s, int pass, float p) {
    if (p <= 0 || p >= 1) return Vec3{0};
    // The small term keeps a float duration of 0.7 at vibrato 10 from dropping to 6 swings instead
    // of 7. At least 2 are needed to have one point away from rest.
    int n = std::max(2, static_cast<int>(s.vibrato * s.duration + 1e-6));
    // With n = 10, p = 0.25 gives x = 2.5, halfway between turning points 2 and 3.
    float x = p * static_cast<float>(n);
    int i = static_cast<int>(x);
    float f = x - static_cast<float>(i);
    return glm::mix(ShakePoint(s, pass, i, n), ShakePoint(s, pass, i + 1, n), f);
}

// A damped swing out and back: 0 at both ends, `vibrato` half swings, the back swings scaled by elasticity.
float PunchCurve(const TweenSlot& s, float p) {
    if (p <= 0 || p >= 1) return 0;
    float halves = static_cast<float>(std::max(1, s.vibrato));
    // With vibrato 4, p = 0.125 is the first peak at 0.875, and p = 0.375 the first back swing at
    // -0.625 times elasticity.
    float w = std::sin(p * halves * kPi);
    if (w < 0) w *= s.elasticity;
    return w * (1 - p);
}

// Returns the ends themselves, because a + (b - a) may round to something other than b.
Vec3 LerpExact(Vec3 a, Vec3 b, float e) {
    if (e == 0) return a;
    if (e == 1) return b;
    return a + (b - a) * e;
}

Quat TurnExact(const Quat& a, const Quat& b, float e, float increments) {
    if (increments == 0) {
        if (e == 0) return a;
        if (e == 1) return b;
        return glm::normalize(glm::slerp(a, b, e));
    }
    // Incremental passes go on turning past the end: a 90 degree turn with increments 2 and e 0.5
    // stands at 225 degrees from `a`. Flipping the sign when w is negative picks the shorter way.
    Quat rel = b * glm::inverse(a);
    if (rel.w < 0) rel = -rel;
    float angle = glm::angle(rel);
    // A turn this small has no reliable axis.
    if (angle < 1e-6f) return a;
    return glm::normalize(glm::angleAxis(angle * (increments + e), glm::axis(rel)) * a);
}

}  // namespace

void TweenSystem::Capture(TweenSlot& s) {
    Transform* t = s.transform;
    auto vectors = [&](Vec3 current) {
        s.startV = current;
        // The offset must be resolved before the swap: current 2 with a relative end of 3 makes
        // the end 5, and From then plays 5 to 2.
        if (s.relative) s.endV += current;
        if (s.from) std::swap(s.startV, s.endV);
    };
    auto turns = [&](Quat current) {
        s.startQ = current;
        // The order matters: the right factor acts first, so the offset turns about the object's
        // own axes.
        if (s.relative) s.endQ = current * s.endQ;
        if (s.from) std::swap(s.startQ, s.endQ);
    };
    switch (s.kind) {
        case TweenKind::Move:
            vectors(t->position());
            break;
        case TweenKind::LocalMove:
            vectors(t->localPosition);
            break;
        case TweenKind::Scale:
            vectors(t->localScale);
            break;
        case TweenKind::Rotate:
            turns(t->rotation());
            break;
        case TweenKind::LocalRotate:
            turns(t->localRotation);
            break;
        case TweenKind::LookAt: {
            s.startQ = t->rotation();
            // endV holds the point to face. If the direction to it vanishes, also after dropping
            // y, the tween keeps its start rotation.
            Vec3 dir = s.endV - t->position();
            if (s.yOnly) dir.y = 0;
            s.endQ = glm::dot(dir, dir) > 1e-10f ? LookRotation(dir, s.up) : s.startQ;
            break;
        }
        case TweenKind::Shake:
            s.startV = t->position();
            break;
        case TweenKind::LocalShake:
            s.startV = t->localPosition;
            break;
        case TweenKind::PunchScale:
            s.startV = t->localScale;
            break;
        case TweenKind::Float:
            // The start was given at creation, so no current value is read here.
            if (s.relative) s.endF += s.startF;
            if (s.from) std::swap(s.startF, s.endF);
            break;
        case TweenKind::Sequence:
            break;
    }
}

void TweenSystem::Apply(TweenSlot& s, int loop, double progress) {
    const bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    // Mirrored before easing, so an odd Yoyo pass retraces the same curve: progress 0.25 is
    // evaluated at 0.75.
    const double pd = backward ? 1 - progress : progress;
    const float p = static_cast<float>(pd);
    const float e = EaseValue(s.ease, p);
    const float inc = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    Transform* t = s.transform;
    auto vec = [&] {
        // An incremental move from 0 to 10 in pass 2 at e = 0.5 gives 25.
        return inc == 0 ? LerpExact(s.startV, s.endV, e) : s.startV + (s.endV - s.startV) * (inc + e);
    };
    switch (s.kind) {
        case TweenKind::Move:
            t->SetPosition(vec());
            break;
        case TweenKind::LocalMove:
            t->localPosition = vec();
            break;
        case TweenKind::Scale:
            t->localScale = vec();
            break;
        case TweenKind::Rotate:
        case TweenKind::LookAt:
            t->SetRotation(TurnExact(s.startQ, s.endQ, e, inc));
            break;
        case TweenKind::LocalRotate:
            t->localRotation = TurnExact(s.startQ, s.endQ, e, inc);
            break;
        case TweenKind::Shake:
            // The offset is added to the captured position, not the current one, so nothing builds
            // up between frames.
            t->SetPosition(s.startV + ShakeOffset(s, loop, e));
            break;
        case TweenKind::LocalShake:
            t->localPosition = s.startV + ShakeOffset(s, loop, e);
            break;
        case TweenKind::PunchScale:
            t->localScale = s.startV + s.strength * PunchCurve(s, e);
            break;
        case TweenKind::Float:
            if (s.setter) {
                float v = e == 1 && inc == 0 ? s.endF : s.startF + (s.endF - s.startF) * (inc + e);
                s.setter(v);
            }
            break;
        case TweenKind::Sequence:
            // A linear sequence keeps the double progress, since a float would blur step times on
            // a long timeline.
            ApplySequence(s, loop, (s.ease == Ease::Linear ? pd : static_cast<double>(e)) * s.duration);
            break;
    }
}

}  // namespace vr
