#pragma once
// A state machine of clips: parameters, layers of states, and transitions on conditions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/enum_names.h"

namespace vr {

enum class AnimatorParameterType { Bool, Trigger, Float, Int };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::string_view, 4> names{"Bool", "Trigger", "Float", "Int"};
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::string_view, 6> names{"If",   "IfNot",  "Greater",
                                                           "Less", "Equals", "NotEqual"};
};

// The value of one parameter; which member counts depends on the parameter's type.
struct AnimatorValue {
    bool b = false;  // Bool and Trigger
    int i = 0;
    float f = 0;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    AnimatorValue defaultValue;
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state that holds the pose
    float speed = 1;
    std::optional<bool> loop;  // overrides the clip's own flag

    bool Loops() const { return loop.value_or(clip ? clip->loop : false); }
    // An empty state lasts one second, so exit times still mean something.
    float Length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;     // normalized time of the source state
    float duration = 0.1f;  // cross-fade, seconds
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(const std::string& stateName) const;
};

struct AnimatorController {
    std::string name;
    std::string file;  // where it was loaded from, for messages
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(const std::string& parameterName) const;
};

// True when the condition holds for `value` of its parameter.
bool ConditionHolds(const AnimatorCondition& c, AnimatorParameterType type, const AnimatorValue& value);

}  // namespace vr
