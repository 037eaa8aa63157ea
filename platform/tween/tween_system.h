#pragma once
// Runs every tween of a world on game time. Add one with world.AddSystem<TweenSystem>();
// game code creates tweens through the functions of tween.h.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/system.h"
#include "platform/tween/tween_slot.h"

namespace vr {

class Transform;
class GameObject;

class TweenSystem : public System {
public:
    TweenSystem();
    ~TweenSystem() override;

    // The world's tween system; adds one when the world has none yet.
    static TweenSystem& Of(World& world);

    void Update(World& world, float dt) override;
    void OnWorldClearing() override { KillAll(false); }

    // Kills every tween acting on `t` (also those inside sequences); returns how many.
    int KillAll(Transform* t, bool complete = false);
    void KillAll(bool complete = false);
    // Tweens and sequences alive right now, sequence steps included.
    int ActiveCount() const;

    // Handle support. Ids are (generation << 32 | index + 1); 0 is no tween.
    uint64_t Create(World& world, TweenKind kind, Transform* target);
    TweenSlot* Get(uint64_t id);
    void Kill(uint64_t id, bool complete);
    // Puts the tween `child` on the sequence's timeline at `at` (< 0: at the end; join: with the previous
    // step).
    void AddStep(uint64_t sequence, uint64_t child, double at, bool join);
    void AddCallback(uint64_t sequence, double at, std::function<void()> fn);
    void AddInterval(uint64_t sequence, float seconds);
    const std::shared_ptr<Life>& LifeHandle() const { return life_; }

private:
    static constexpr uint32_t kChunk = 256;
    using Chunk = std::array<TweenSlot, kChunk>;

    TweenSlot& At(uint32_t index) { return (*chunks_[index / kChunk])[index % kChunk]; }
    const TweenSlot& At(uint32_t index) const { return (*chunks_[index / kChunk])[index % kChunk]; }

    bool Live(TweenSlot& s);
    void GoTo(TweenSlot& s, double elapsed);
    void Finish(TweenSlot& s);
    void Complete(TweenSlot& s);
    void KillSlot(TweenSlot& s);
    void Capture(TweenSlot& s);
    void Apply(TweenSlot& s, int loop, double progress);
    void ApplySequence(TweenSlot& s, int loop, double position);
    void Rewind(TweenSlot& s);
    void Sweep();
    static void Reset(TweenSlot& s);
    static double StepLength(const TweenSlot& s);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // in creation order: the later tween wins on a shared target
    uint32_t used_ = 0;
    uint64_t seedState_ = 0x9e3779b97f4a7c15ull;
    World* world_ = nullptr;
    bool dirty_ = false;
    std::shared_ptr<Life> life_;
};

}  // namespace vr
