/*
 * Runs a UI particle effect from release to disappearance. Play resets the counters, and Simulate
 * then drives each step: it ages the live particles, lets Emit release those now due, drops the
 * expired ones and has Place set position, size, rotation and alpha for the rest. Place works from
 * a particle's age and the values rolled at its release instead of adding up small moves, so the
 * motion does not drift with frame length.
 */
#include "platform/ui/ui_particle_burst.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {

namespace {

constexpr float kScatterPart = 0.3f;  // share of a coin's flight spent bursting out before homing
constexpr float kPunchDrag = 6;       // how quickly punch sparks slow down, per second

const Color kConfettiPalette[] = {
    {1.0f, 0.25f, 0.45f, 1}, {0.2f, 0.8f, 1.0f, 1},  {1.0f, 0.85f, 0.2f, 1},
    {0.45f, 1.0f, 0.35f, 1}, {0.75f, 0.4f, 1.0f, 1},
};

Vec2 Direction(float degrees) {
    float r = glm::radians(degrees);
    return {std::sin(r), -std::cos(r)};  // 0 degrees points up the screen
}

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void UIParticleBurst::Play() {
    live_.clear();
    pending_ = std::max(count, 0);
    clock_ = 0;
    emitted_ = 0;
    arrived_ = 0;
    // A zero-length step releases whatever is due at time 0, so those particles are placed before
    // the next Update; with nothing pending it returns at once.
    Simulate(0);
}

void UIParticleBurst::Stop() {
    live_.clear();
    pending_ = 0;
}

void UIParticleBurst::Update() {
    const GameTime& t = world().time;
    Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void UIParticleBurst::Simulate(float dt) {
    if (!isPlaying()) return;
    clock_ += dt;
    // Must come before Emit: new particles get their full age from the clock, and ageing them here
    // as well would count dt twice.
    for (UIParticle& p : live_) p.age += dt;
    Emit();
    const bool homing = kind == UIParticleKind::CoinShower && target;
    // Runs after Emit, so a particle released past its lifetime by a long step goes at once, yet
    // still counts as arrived when homing.
    auto gone = std::remove_if(live_.begin(), live_.end(), [&](const UIParticle& p) {
        if (p.age < p.lifetime) return false;
        if (homing) ++arrived_;  // a coin vanishes as it lands on its target
        return true;
    });
    live_.erase(gone, live_.end());
    const Vec2 origin = Origin();
    const Vec2 k = PixelScale();
    for (UIParticle& p : live_) Place(p, origin, k);
}

void UIParticleBurst::Emit() {
    Random& rng = world().random;
    const int total = std::max(count, 1);
    while (pending_ > 0) {
        // With 20 particles over 1 second, the one at index 5 is due at 0.25 s. The minimum total
        // of 1 keeps the division valid if count drops to 0 mid-burst.
        float releaseAt = emitDuration * static_cast<float>(emitted_) / static_cast<float>(total);
        if (releaseAt > clock_ + 1e-6f) break;
        UIParticle p;
        p.age = clock_ - releaseAt;  // late releases catch up, whatever the frame length
        p.lifetime = std::max(lifetime, 1e-3f);
        p.color = color;
        switch (kind) {
            case UIParticleKind::CoinShower:
                p.scatter = Direction(rng.Range(0.0f, 360.0f)) * (speed * 0.2f * rng.Range(0.4f, 1.0f));
                p.spin = rng.Range(-180.0f, 180.0f);
                break;
            case UIParticleKind::Confetti:
                p.velocity = Direction(rng.Range(-60.0f, 60.0f)) * (speed * rng.Range(0.6f, 1.0f));
                p.spin = rng.Range(-360.0f, 360.0f);
                p.color = Times(color, kConfettiPalette[emitted_ % 5]);
                break;
            case UIParticleKind::PunchBurst:
                p.velocity = Direction(rng.Range(0.0f, 360.0f)) * (speed * rng.Range(0.6f, 1.0f));
                break;
        }
        live_.push_back(p);
        --pending_;
        ++emitted_;
    }
}

void UIParticleBurst::Place(UIParticle& p, Vec2 origin, Vec2 k) const {
    const float t = Clamp01(p.age / p.lifetime);
    float alpha = 1;
    float scale = 1;
    switch (kind) {
        case UIParticleKind::CoinShower: {
            // The scatter eases out to its full offset at t = 0.3, exactly where homing starts, so
            // the path has no jump. Homing then speeds up: at t = 0.65, u is 0.5 and a quarter of
            // the way is covered.
            if (t < kScatterPart) {
                float u = t / kScatterPart;
                p.position = origin + p.scatter * k * (1 - (1 - u) * (1 - u));
            } else {
                float u = (t - kScatterPart) / (1 - kScatterPart);
                Vec2 from = origin + p.scatter * k;
                if (target && target->laidOut()) {
                    p.position = from + (target->screenRect().center() - from) * (u * u);
                } else {
                    p.position = from;
                    alpha = 1 - u;
                }
            }
            break;
        }
        case UIParticleKind::Confetti: {
            Vec2 local = p.velocity * p.age + Vec2{0, 0.5f * gravity * p.age * p.age};
            p.position = origin + local * k;
            alpha = t < 0.7f ? 1 : (1 - t) / 0.3f;
            break;
        }
        case UIParticleKind::PunchBurst: {
            // Distance under exponentially decaying speed: it levels off at velocity / 6, so a
            // spark starting at 600 travels less than 100 reference pixels.
            Vec2 local = p.velocity * ((1 - std::exp(-kPunchDrag * p.age)) / kPunchDrag);
            p.position = origin + local * k;
            alpha = 1 - t;
            scale = 1 - 0.6f * t;
            break;
        }
    }
    p.rotation = p.spin * p.age;
    p.size = size * scale * k.x;
    // Starts from the component's alpha because p.color.a holds the previous step's result, and
    // multiplying that again would compound the fade.
    p.color.a = color.a * alpha;
}

Vec2 UIParticleBurst::Origin() const {
    auto* rt = gameObject()->GetComponentInParent<RectTransform>();
    return rt && rt->laidOut() ? rt->screenRect().center() : Vec2{0, 0};
}

Vec2 UIParticleBurst::PixelScale() const {
    auto* rt = gameObject()->GetComponentInParent<RectTransform>();
    return rt && rt->laidOut() ? rt->pixelScale() : Vec2{1, 1};
}

}  // namespace vr
