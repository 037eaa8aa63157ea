#pragma once
// World particles: bursts and continuous emission, simulated on game time (headless too).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vr {

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
    float lifetime;
};

class ParticleSystem : public Component {
public:
    bool playOnAwake = false;
    bool looping = false;
    float duration = 1;      // seconds of emission per cycle
    float emissionRate = 0;  // particles per second while emitting
    int burstCount = 20;     // emitted at once when a cycle starts
    float startLifetime = 1;
    float startSpeed = 3;
    float spreadAngle = 35;  // cone half-angle around the object's forward (180: all directions)
    float startSize = 0.08f;
    float endSize = 0.0f;
    Color startColor{1, 0.9f, 0.3f, 1};
    Color endColor{1, 0.2f, 0.1f, 0};
    float gravity = 4;  // metres per second squared, downwards
    int maxParticles = 200;
    bool additive = true;  // glows (sparks, neon dust); false: alpha-blended (smoke, confetti)

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void PlayWithChildren();
    void Stop();  // stops emitting; live particles fade out
    void Clear();
    bool isPlaying() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    template <class V>
    static void Fields(V& v, ParticleSystem& p) {
        v("playOnAwake", p.playOnAwake);
        v("looping", p.looping);
        v("duration", p.duration);
        v("emissionRate", p.emissionRate);
        v("burstCount", p.burstCount);
        v("startLifetime", p.startLifetime);
        v("startSpeed", p.startSpeed);
        v("spreadAngle", p.spreadAngle);
        v("startSize", p.startSize);
        v("endSize", p.endSize);
        v("startColor", p.startColor);
        v("endColor", p.endColor);
        v("gravity", p.gravity);
        v("maxParticles", p.maxParticles);
        v("additive", p.additive);
    }
    template <class M>
    static void Methods(M& m) {
        m("Play", &ParticleSystem::Play);
        m("Stop", &ParticleSystem::Stop);
    }

private:
    void Emit(int count);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
};

}  // namespace vr
