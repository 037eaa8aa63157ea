#pragma once
// Short UI effects drawn over the interface: a coin shower that flies to a counter, confetti, and
// the burst of a punch. Simulated on game time (or real time) in the component's Update; the live
// particles are exposed in screen pixels for drawing.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace vr {

enum class UIParticleKind { CoinShower, Confetti, PunchBurst };
template <>
struct EnumNames<UIParticleKind> {
    static constexpr std::array<std::string_view, 3> names{"CoinShower", "Confetti", "PunchBurst"};
};

struct UIParticle {
    Vec2 position{0, 0};  // screen pixels, centre of the quad
    float size = 0;       // screen pixels, edge of the quad
    float rotation = 0;   // degrees
    Color color;
    // Simulation state, in reference pixels relative to the burst's centre.
    Vec2 velocity{0, 0};
    Vec2 scatter{0, 0};
    float spin = 0;
    float age = 0;
    float lifetime = 1;
};

class UIParticleBurst : public Component {
public:
    UIParticleKind kind = UIParticleKind::Confetti;
    int count = 20;
    float lifetime = 1;      // seconds each particle lives; a coin's flight time
    float emitDuration = 0;  // particles are let out evenly over this many seconds
    float speed = 600;       // initial speed, reference pixels per second
    float size = 32;         // reference pixels
    float gravity = 1500;    // confetti fall, reference pixels per second squared
    Color color = Color::White();
    std::string sprite;         // e.g. "coin"; empty draws squares
    Ref<RectTransform> target;  // where a coin shower flies; empty: coins scatter and fade
    bool playOnEnable = false;
    bool useUnscaledTime = false;

    void Play();
    void Stop();  // ends at once: every particle goes
    bool isPlaying() const { return !live_.empty() || pending_ > 0; }
    const std::vector<UIParticle>& particles() const { return live_; }
    // Coins that reached the target since the last Play.
    int arrivedCount() const { return arrived_; }

    void OnEnable() override {
        if (playOnEnable) Play();
    }
    void OnDisable() override { Stop(); }
    void Update() override;

    template <class V>
    static void Fields(V& v, UIParticleBurst& c) {
        v("kind", c.kind);
        v("count", c.count);
        v("lifetime", c.lifetime);
        v("emitDuration", c.emitDuration);
        v("speed", c.speed);
        v("size", c.size);
        v("gravity", c.gravity);
        v("color", c.color);
        v("sprite", c.sprite);
        v("target", c.target);
        v("playOnEnable", c.playOnEnable);
        v("useUnscaledTime", c.useUnscaledTime);
    }
    template <class M>
    static void Methods(M& m) {
        m("Play", &UIParticleBurst::Play);
        m("Stop", &UIParticleBurst::Stop);
    }

    // Advances the effect by dt seconds (Update calls it with the frame's time).
    void Simulate(float dt);

private:
    void Emit();
    void Place(UIParticle& p, Vec2 origin, Vec2 pixelScale) const;
    Vec2 Origin() const;
    Vec2 PixelScale() const;

    std::vector<UIParticle> live_;
    int pending_ = 0;  // particles not let out yet
    float clock_ = 0;  // seconds since Play
    int emitted_ = 0;
    int arrived_ = 0;
};

}  // namespace vr
