/*
 * Binds each UI component class to the string that content uses to name it. The strings are
 * separate from the C++ class names, so a class can be renamed while its string stays; changing a
 * string affects content that uses it.
 */
#include "platform/ui/register_ui.h"

#include "platform/scene/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/crosshair.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panel_animator.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle_burst.h"

namespace vr {

void RegisterUiComponents() {
    RegisterComponent<Canvas>("Canvas");
    RegisterComponent<RectTransform>("RectTransform");
    RegisterComponent<Image>("Image");
    RegisterComponent<Text>("Text");
    RegisterComponent<Button>("Button");
    RegisterComponent<Crosshair>("Crosshair");
    RegisterComponent<Joystick>("Joystick");
    RegisterComponent<UIParticleBurst>("UIParticleBurst");
    RegisterComponent<PanelAnimator>("PanelAnimator");
}

}  // namespace vr
