#pragma once
// Starts the Animator on this object over from its default state each time the object is switched
// on, so a car or passer-by reused from a pool sets off from the start of its route.
#include "platform/core/component.h"

namespace vr::game {

class RestartAnimationOnEnable : public Component {
public:
    void OnEnable() override;
};

}  // namespace vr::game
