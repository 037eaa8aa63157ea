#pragma once
// Internal: the pooled state of one tween or sequence. Game code uses the handles in tween.h.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace vr {

class Transform;

enum class LoopType { Restart, Yoyo, Incremental };
template <>
struct EnumNames<LoopType> {
    static constexpr std::array<std::string_view, 3> names{"Restart", "Yoyo", "Incremental"};
};

enum class TweenKind : uint8_t {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    LookAt,
    Shake,
    LocalShake,
    PunchScale,
    Float,
    Sequence,
};

// One step of a sequence: a tween placed on the timeline, or a callback at a point in time.
struct SequenceStep {
    uint32_t slot = 0;  // index + 1 of the tween's slot; 0 for a callback
    uint32_t generation = 0;
    double start = 0;
    double length = 0;
    std::function<void()> callback;
    bool fired = false;
};

enum class SlotState : uint8_t { Free, Alive, Killed };

struct TweenSlot {
    uint32_t generation = 1;
    uint32_t index = 0;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::Move;
    uint32_t parent = 0;  // index + 1 of the owning sequence, 0 at top level
    int64_t bornFrame = 0;
    bool bornInFrame = false;

    // What it acts on; a tween whose target or owner is gone is dropped without callbacks.
    Transform* transform = nullptr;
    RefBase target;  // the transform's game object, or a sequence's linked object
    bool hasTarget = false;
    RefBase owner;  // the component owning a float tween
    bool hasOwner = false;

    // Timing.
    double duration = 0;
    double delay = 0;
    double elapsed = 0;  // since creation, delay included
    int loops = 1;       // -1: without end
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    Ease ease = kDefaultEase;
    bool started = false;
    bool done = false;
    bool paused = false;
    bool relative = false;
    bool from = false;

    // Values: start (captured when it begins) and end.
    Vec3 startV{0}, endV{0};
    Quat startQ{1, 0, 0, 0}, endQ{1, 0, 0, 0};
    float startF = 0, endF = 0;
    Vec3 up{0, 1, 0};  // look-at
    bool yOnly = false;

    // Shake and punch shape.
    Vec3 strength{0};
    int vibrato = 10;
    float randomness = 90;
    float elasticity = 1;
    bool fadeOut = true;
    uint64_t seed = 0;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    std::function<void(float)> setter;

    // Sequences.
    std::vector<SequenceStep> steps;
    double seqEnd = 0;
    double lastStart = 0;
    int seqLoop = 0;
};

}  // namespace vr
