/*
 * Emits and simulates particles in world space. Play resets the cycle and fires a burst; Update
 * then turns elapsed time into further emission, restarts or ends the cycle, and moves and expires
 * particles. Stop only ends emission, so Update keeps ageing what is alive, whereas Clear and
 * OnDisable remove it at once.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Play() {
    if (particles_.capacity() < static_cast<size_t>(maxParticles))
        particles_.reserve(static_cast<size_t>(maxParticles));
    playing_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    if (gameObject()->activeInHierarchy()) Emit(burstCount);
}

void ParticleSystem::PlayWithChildren() {
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>()) p->Play();
}

void ParticleSystem::Stop() {
    playing_ = false;
}
void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Random& rng = world().random;
    const Transform& t = gameObject()->transform();
    Vec3 origin = t.position();
    Quat rot = t.rotation();
    float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // At maxParticles the rest of the count is dropped, not queued.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Uniform direction inside the cone around +Z.
        float cosA = 1 - rng.Value() * (1 - std::cos(spread));
        // Rounding could push the difference just below zero, and the square root would give NaN.
        float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
        float phi = rng.Value() * 6.2831853f;
        Vec3 dir{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
        float speed = startSpeed * rng.Range(0.6f, 1.0f);
        particles_.push_back({origin, rot * dir * speed, 0.0f, startLifetime * rng.Range(0.7f, 1.0f)});
    }
}

void ParticleSystem::Update() {
    float dt = world().time.deltaTime;
    if (playing_) {
        cycleTime_ += dt;
        emitCarry_ += emissionRate * dt;
        // The fraction carries over: at 20 per second and 0.02 s frames the carry goes 0.4, 0.8,
        // 1.2, so the third frame emits one and keeps 0.2.
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        if (n > 0) Emit(n);
        if (cycleTime_ >= duration) {
            if (looping) {
                cycleTime_ = 0;
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // Runs after emission, so particles born this frame already age and move by dt.
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
}

}  // namespace vr
