/*
 * Registers the settings card's component under the name that content uses.
 */
#include "game/settings/register_settings.h"

#include "game/settings/settings_panel.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterSettingsComponents() {
    RegisterComponent<SettingsPanel>("SettingsPanel");
}

}  // namespace vr::game
