/*
 * Ties the input module's two component types to the names under which the component registry
 * holds them.
 */
#include "platform/input/register_input.h"

#include "platform/input/first_person_controller.h"
#include "platform/input/key_binding.h"
#include "platform/scene/component_registry.h"

namespace vr {

void RegisterInputComponents() {
    RegisterComponent<FirstPersonController>("FirstPersonController");
    RegisterComponent<KeyBinding>("KeyBinding");
}

}  // namespace vr
