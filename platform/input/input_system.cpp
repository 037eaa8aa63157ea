/*
 * Finds the input system by type through World, which the header only forward-declares.
 */
#include "platform/input/input_system.h"

#include "platform/core/world.h"

namespace vr {

InputSystem* InputSystem::Of(World& world) {
    return world.GetSystem<InputSystem>();
}

}  // namespace vr
