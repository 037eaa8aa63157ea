/*
 * Finds states and parameters by name and tests one transition condition against a parameter's
 * value. The lookups scan in order, so the first of two equal names wins, and -1 means no match.
 * The condition test picks which member of the value to read from the mode and the parameter's
 * type.
 */
#include "platform/animation/animator_controller.h"

#include <cmath>

namespace vr {

int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {
// An int parameter matches the threshold's whole part; done in double, since a threshold outside the
// int range cannot be cast to int at all.
bool IntEquals(int value, float threshold) {
    return static_cast<double>(value) == std::trunc(static_cast<double>(threshold));
}
}  // namespace

bool ConditionHolds(const AnimatorCondition& c, AnimatorParameterType type, const AnimatorValue& value) {
    const bool isInt = type == AnimatorParameterType::Int;
    const float number = isInt ? static_cast<float>(value.i) : value.f;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return value.b;
        case AnimatorConditionMode::IfNot:
            return !value.b;
        case AnimatorConditionMode::Greater:
            return number > c.threshold;
        case AnimatorConditionMode::Less:
            return number < c.threshold;
        case AnimatorConditionMode::Equals:
            // An Int of 2 equals a threshold of 2.7, because the fraction is dropped; a Float has
            // to match the threshold exactly.
            return isInt ? IntEquals(value.i, c.threshold) : number == c.threshold;
        case AnimatorConditionMode::NotEqual:
            return isInt ? !IntEquals(value.i, c.threshold) : number != c.threshold;
    }
    // Reached only when mode holds a value outside the enum.
    return false;
}

}  // namespace vr
