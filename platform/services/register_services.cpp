/*
 * Ties component types to the names they are registered under; each name is passed as a literal
 * here.
 */
#include "platform/services/register_services.h"

#include "platform/scene/component_registry.h"
#include "platform/services/ad_service.h"
#include "platform/services/cutscene_player.h"

namespace vr {

void RegisterServicesComponents() {
    RegisterComponent<AdService>("AdService");
    RegisterComponent<CutscenePlayer>("CutscenePlayer");
}

}  // namespace vr
