/*
 * Binds an animator to its controller by name and takes requests from game code: parameters, state
 * switches, queries, reset and stop. Nearly every entry point goes through EnsureBound, so binding
 * happens on first use and again once the controller name changes. Bind fills params_, layers_ and
 * transitionsOf_ in the asset's own order, which lets an index found in the asset be used directly
 * on them. Play and CrossFade only leave a pending request on a layer; the switch itself belongs
 * to the next evaluation.
 */
#include "platform/animation/animator.h"

#include "platform/animation/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace vr {

namespace {
// The enum value is the index into names. The result is read as a C string, so each name has to
// end in a terminator, as a whole string literal does.
const char* ParameterTypeName(AnimatorParameterType t) {
    return std::string_view(EnumNames<AnimatorParameterType>::names[static_cast<size_t>(t)]).data();
}
}  // namespace

// The first animator to wake in a world without an animation system brings one into being.
void Animator::Awake() {
    AnimationSystem::Of(world()).Add(this);
}

std::string Animator::Describe() const {
    return "Animator on '" + gameObject()->Path() + "'";
}

// Comparing names lets game code switch controllers by assigning the field; the next call here
// rebinds, and parameters set under the old one are lost.
bool Animator::EnsureBound() {
    if (!bound_ || boundName_ != controller) Bind();
    return asset_ != nullptr;
}

void Animator::Bind() {
    // Set before the lookup, so a name that fails is not looked up again on every call, only after
    // the field changes.
    bound_ = true;
    boundName_ = controller;
    auto* system = world().GetSystem<AnimationSystem>();
    // A world without the system is treated like an unknown name: asset_ stays null and the
    // playback lists are emptied.
    asset_ = system ? system->library().Controller(controller) : nullptr;
    ++generation_;
    if (!asset_) {
        if (warned_.insert("controller:" + controller).second)
            Log::Error("{0}: unknown controller '{1}'", Describe(), controller);
        params_.clear();
        layers_.clear();
        transitionsOf_.clear();
        return;
    }
    // Sorts transition indices by source state, keeping their order. With two states and sources
    // any, 0, 1, 0, fromAny is {0}, fromState[0] is {1, 3} and fromState[1] is {2}. A source
    // outside the layer's states is left out.
    transitionsOf_.assign(asset_->layers.size(), LayerTransitions{});
    for (size_t l = 0; l < asset_->layers.size(); ++l) {
        const AnimatorLayer& layer = asset_->layers[l];
        LayerTransitions& lists = transitionsOf_[l];
        lists.fromState.resize(layer.states.size());
        for (size_t i = 0; i < layer.transitions.size(); ++i) {
            const int from = layer.transitions[i].from;
            if (from == AnimatorTransition::kAnyState)
                lists.fromAny.push_back(static_cast<uint32_t>(i));
            else if (from >= 0 && static_cast<size_t>(from) < layer.states.size())
                lists.fromState[size_t(from)].push_back(static_cast<uint32_t>(i));
        }
    }
    // These entries hold clip pointers and indices into bindings_, so they must go before the
    // transforms are bound anew.
    clipBindings_.clear();
    BindTransforms();
    ResetPlayback();
}

// Needs a non-null asset_. Every layer starts in its default state and marked fresh, so events at
// time 0 are still due. Any stop is lifted, and the new generation makes events collected earlier
// stale.
void Animator::ResetPlayback() {
    params_.clear();
    for (auto& p : asset_->parameters) params_.push_back(p.defaultValue);
    layers_.assign(asset_->layers.size(), LayerRun{});
    for (size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].current.state = asset_->layers[i].defaultState;
        layers_[i].current.fresh = true;
    }
    stopped_ = false;
    ++generation_;
}

const AnimatorController* Animator::controllerAsset() {
    EnsureBound();
    return asset_.get();
}

int Animator::layerCount() {
    return EnsureBound() ? static_cast<int>(layers_.size()) : 0;
}

// Searches the one given layer, or all in order when layer is negative, and stops at the first
// that has the state. A layer out of range matches nothing and ends in the warning. A second
// request on the same layer before the next evaluation replaces the first.
void Animator::QueuePlay(const std::string& stateName, int layer, const Pending& how) {
    if (!EnsureBound()) return;
    int found = -1, state = -1;
    for (size_t l = 0; l < asset_->layers.size() && found < 0; ++l) {
        if (layer >= 0 && static_cast<int>(l) != layer) continue;
        state = asset_->layers[l].FindState(stateName);
        if (state >= 0) found = static_cast<int>(l);
    }
    if (found < 0) {
        std::string keeps = layers_.empty() ? "" : GetCurrentStateName(layer > 0 ? layer : 0);
        Log::Warning("{0}: no state '{1}' in controller '{2}'; stays in '{3}'", Describe(), stateName,
                     asset_->name, keeps);
        return;
    }
    Pending p = how;
    p.any = true;
    p.state = state;
    layers_[static_cast<size_t>(found)].pending = p;
    // Reached only when the state was found, so a mistyped name does not wake a stopped animator.
    stopped_ = false;
}

void Animator::Play(const std::string& stateName) {
    Pending how;
    how.keepIfPlaying = true;
    QueuePlay(stateName, -1, how);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    Pending how;
    how.time = normalizedTime;  // normalized here; turned into seconds when applied
    QueuePlay(stateName, layer, how);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer) {
    Pending how;
    // A negative duration counts as 0.
    how.fade = duration > 0 ? duration : 0;
    QueuePlay(stateName, layer, how);
}

// Returns an index valid for both asset_->parameters and params_, or -1, on which setters do
// nothing and getters return false or 0. Warnings are keyed by parameter name, so a second kind of
// misuse of the same parameter stays silent.
int Animator::ParameterIndex(const std::string& name, AnimatorParameterType type, const char* operation) {
    if (!EnsureBound()) return -1;
    int i = asset_->FindParameter(name);
    if (i < 0) {
        if (warned_.insert("param:" + name).second)
            Log::Warning("{0}: no parameter '{1}' in controller '{2}'", Describe(), name, asset_->name);
        return -1;
    }
    AnimatorParameterType actual = asset_->parameters[static_cast<size_t>(i)].type;
    // Works one way: SetBool and GetBool accept a trigger, but SetTrigger and ResetTrigger refuse
    // a bool.
    bool flagPair = (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (actual != type && !flagPair) {
        if (warned_.insert("type:" + name).second)
            Log::Warning("{0}: {1} on '{2}', which is a {3} parameter", Describe(), operation, name,
                         ParameterTypeName(actual));
        return -1;
    }
    return i;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) params_[size_t(i)].b = value;
}

bool Animator::GetBool(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && params_[size_t(i)].b;
}

void Animator::SetTrigger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "SetTrigger");
    // Triggers share the b field with bools, which is why GetBool can read one.
    if (i >= 0) params_[size_t(i)].b = true;
}

void Animator::ResetTrigger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) params_[size_t(i)].b = false;
}

void Animator::SetFloat(const std::string& name, float value) {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) params_[size_t(i)].f = value;
}

float Animator::GetFloat(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}

void Animator::SetInteger(const std::string& name, int value) {
    int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) params_[size_t(i)].i = value;
}

int Animator::GetInteger(const std::string& name) {
    int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? params_[size_t(i)].i : 0;
}

std::string Animator::GetCurrentStateName(int layer) {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return "";
    const LayerRun& run = layers_[size_t(layer)];
    // During a blend this is still the state being left, not the one coming in.
    return asset_->layers[size_t(layer)].states[size_t(run.current.state)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    AnimatorStateInfo info;
    // The default info has an empty name, which IsName never matches.
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const StatePlay& play = layers_[size_t(layer)].current;
    const AnimatorState& s = asset_->layers[size_t(layer)].states[size_t(play.state)];
    info.name = s.name;
    info.length = s.Length();
    info.loop = s.Loops();
    info.speed = s.speed;
    // Time is not wrapped at the clip's end: 5 seconds into a 2 second clip gives 2.5.
    info.normalizedTime = static_cast<float>(play.time / s.Length());
    return info;
}

bool Animator::IsInTransition(int layer) {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return layers_[size_t(layer)].fading;
}

void Animator::Rebind() {
    // Bind already resets playback, so only an unchanged, known controller takes the other branch.
    // The bind pose is restored on every path.
    if (!bound_ || boundName_ != controller) {
        Bind();
    } else if (asset_) {
        // Children may have been added or renamed since the first binding.
        clipBindings_.clear();
        BindTransforms();
        ResetPlayback();
    }
    RestoreBindPose();
}

void Animator::StopPlayback() {
    // Must come before the flag is set: a first binding ends in ResetPlayback, which would clear
    // stopped_ again.
    EnsureBound();
    stopped_ = true;
    // A switch queued before the stop is dropped, so it cannot take effect later.
    for (auto& l : layers_) l.pending = Pending{};
}

}  // namespace vr
