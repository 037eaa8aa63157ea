/*
 * Makes Animator known to the component registry under the name "Animator".
 */
#include "platform/animation/register_animation.h"

#include "platform/animation/animator.h"
#include "platform/scene/component_registry.h"

namespace vr {

void RegisterAnimationComponents() {
    RegisterComponent<Animator>("Animator");
}

}  // namespace vr
