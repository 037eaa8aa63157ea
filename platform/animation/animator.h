#pragma once
// Plays an animation controller on its object: parameters drive transitions between states, the
// playing clips pose named child transforms, and clip events call operations on the object's
// components. The AnimationSystem advances every enabled animator on game time.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace vr {

class AnimatorView;

// CullUpdateTransforms: while the drawing camera cannot see anything the animator could pose, time,
// transitions and events go on but no transform is written (a pedestrian behind the guard).
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms };
template <>
struct EnumNames<AnimatorCullingMode> {
    static constexpr std::array<std::string_view, 2> names{"AlwaysAnimate", "CullUpdateTransforms"};
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // keeps counting past 1: 2.5 is half-way through the third loop
    float length = 0;          // seconds of the state's clip
    bool loop = false;
    float speed = 1;
    bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
public:
    // Authored.
    std::string controller;       // name of a loaded controller
    bool applyRootMotion = true;  // off: the object's own track ("") leaves its position and rotation alone
    float speed = 1;              // multiplies every state's speed; negative counts as 0
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    void Awake() override;

    // Switches to a state at the next evaluation (the system's step, or Update(0)). Without a time,
    // a state that is already playing carries on; with one it restarts there. A layer of -1 means the
    // first layer that has the state. An unknown state logs a warning and changes nothing.
    void Play(const std::string& stateName);
    void Play(const std::string& stateName, int layer, float normalizedTime);
    // Blends into a state over `duration` seconds, also at the next evaluation.
    void CrossFade(const std::string& stateName, float duration, int layer = -1);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name);

    std::string GetCurrentStateName(int layer = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);

    // Back to the default states with default parameters, and the pose captured when first bound.
    void Rebind();
    // Advances by `deltaTime` game seconds now (0 applies a pending Play or transition at once).
    using Component::Update;
    void Update(float deltaTime);
    // The system's step: as Update, but a culling animator the view cannot see leaves its
    // transforms for PoseIfSeen, once the camera has moved for the frame.
    void Update(float deltaTime, const AnimatorView& view);
    void PoseIfSeen(const AnimatorView& view);
    bool poseOwed() const { return poseOwed_; }
    // Where every pose of the controller stays: a sphere about this object's origin, in its own
    // units (0 without shapes to pose). Measured when bound, for animators that cull.
    float poseReach();
    // Freezes the current pose; Play, CrossFade and Rebind start playback again.
    void StopPlayback();
    bool isStopped() const { return stopped_; }

    // The bound controller (binding on first use), or nullptr when the name is unknown.
    const AnimatorController* controllerAsset();
    int layerCount();

    template <class V>
    static void Fields(V& v, Animator& c) {
        v("controller", c.controller);
        v("applyRootMotion", c.applyRootMotion);
        v("speed", c.speed);
        v("cullingMode", c.cullingMode);
    }
    template <class M>
    static void Methods(M& m) {
        m("Rebind", &Animator::Rebind);
        m("StopPlayback", &Animator::StopPlayback);
    }

private:
    struct StatePlay {
        int state = -1;
        double time = 0;     // seconds into the state, unwrapped
        double last = 0;     // time before the latest advance
        bool fresh = false;  // just started: events at its start time are still due
    };
    struct Pending {
        bool any = false;
        int state = -1;
        bool keepIfPlaying = false;
        double time = 0;
        float fade = 0;
    };
    // What a layer's part of the pose was sampled from: its states, the times their clips were
    // read at and the blend, bit for bit. While they repeat, the same samples would give the same pose.
    struct PosedFrom {
        int current = -1, next = -1;
        uint64_t currentTime = 0, nextTime = 0;
        uint32_t blend = 0;
        bool operator==(const PosedFrom&) const = default;
    };
    struct LayerRun {
        StatePlay current;
        StatePlay next;
        bool fading = false;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        Pending pending;
        PosedFrom posed;
    };
    struct Fired {
        std::shared_ptr<const AnimationClip> clip;
        size_t event;
    };
    struct Binding {
        std::string path;
        Ref<GameObject> object;
        uint8_t channels = 0;  // kPosition | kRotation | kScale animated by some clip
        Vec3 bindPosition{0};
        Quat bindRotation{1, 0, 0, 0};
        Vec3 bindScale{1};
    };
    struct Pose {
        std::vector<Vec3> position;
        std::vector<Quat> rotation;
        std::vector<Vec3> scale;
    };
    static constexpr uint8_t kPosition = 1, kRotation = 2, kScale = 4;

    // animator.cpp
    bool EnsureBound();
    void Bind();
    int ParameterIndex(const std::string& name, AnimatorParameterType type, const char* operation);
    void QueuePlay(const std::string& stateName, int layer, const Pending& how);
    void ResetPlayback();
    std::string Describe() const;

    // animator_playback.cpp
    void Evaluate(float deltaTime, const AnimatorView* view);
    void AdvanceLayer(size_t layer, double dt, std::vector<Fired>& fired);
    void AdvanceState(const AnimatorLayer& def, StatePlay& play, double dt, std::vector<Fired>& fired);
    bool TryTransitions(size_t layer, std::vector<Fired>& fired);
    bool ExitTimeReached(const AnimatorState& state, const StatePlay& play, float exitTime,
                         double& leftover) const;
    void Fire(const std::vector<Fired>& fired);

    // animator_pose.cpp
    void BindTransforms();
    // animator_culling.cpp
    void MeasureReach();
    bool Hidden(const AnimatorView& view);
    // A clip's channels as bound to this animator's transforms. Channels whose keys fall at the same
    // times share a group, so each sample finds its place among those times once for all of them.
    struct KeyGroup {
        const ClipTrack* track = nullptr;
        uint8_t channel = 0;  // whose keys the group searches
        size_t hint = 0;      // where the last sample was
        size_t key = 0;       // this sample's key and blend towards the next
        float blend = 0;
    };
    struct Channel {
        const ClipTrack* track = nullptr;
        uint8_t channel = 0;
        uint32_t binding = 0;
        uint32_t group = 0;
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<Channel> channels;  // in the order the clip's tracks write them
        std::vector<KeyGroup> groups;
    };
    ClipBinding& BindingFor(const AnimationClip& clip);
    void SampleOnto(const AnimationClip& clip, float clipTime, Pose& pose);
    bool PoseInputsUnchanged();
    void ApplyPose();
    void RestoreBindPose();

    std::shared_ptr<const AnimatorController> asset_;
    std::string boundName_;
    bool bound_ = false;
    bool stopped_ = false;
    bool inUpdate_ = false;
    uint64_t generation_ = 0;  // bumped when playback is reset, so stale events are dropped
    std::vector<AnimatorValue> params_;
    std::vector<LayerRun> layers_;
    // Per layer, the transitions each state can take, in the order they are tried: those from any
    // state, then the state's own. Worked out once per controller, not every frame.
    struct LayerTransitions {
        std::vector<uint32_t> fromAny;
        std::vector<std::vector<uint32_t>> fromState;
    };
    std::vector<LayerTransitions> transitionsOf_;
    std::vector<Binding> bindings_;
    // The bindings that found their transform, as ApplyPose writes them: each frame's pass touches
    // only these few bytes, not the whole binding.
    struct Write {
        Ref<GameObject> object;
        uint32_t binding = 0;
        uint8_t channels = 0;
        bool root = false;
    };
    std::vector<Write> writes_;
    std::vector<ClipBinding> clipBindings_;
    Pose bindPose_, base_, incoming_;
    bool poseValid_ = false;  // base_ holds the pose the layers' PosedFrom describe
    bool poseOwed_ = false;   // advanced while hidden: the transforms lag the state
    float poseReach_ = 0;
    uint8_t rootChannels_ = 0;  // what the clips animate on this object itself
    bool reachMeasured_ = false;
    std::set<std::string> warned_;
};

}  // namespace vr
