#include "game/tools/register_tools.h"

#include "game/tools/head_worn_tools.h"
#include "game/tools/pending_tools.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterToolsComponents() {
    RegisterComponent<HeadPhone>("HeadPhone");
    RegisterComponent<FaceLock>("FaceLock");
    RegisterComponent<HorseFace>("HorseFace");
    RegisterComponent<DrunkMeter>("DrunkMeter");
    RegisterComponent<FeverChck>("FeverChck");
    RegisterComponent<Helmet>("Helmet");
    RegisterComponent<BodyScanner>("BodyScanner");
    RegisterComponent<Boxing>("Boxing");
    RegisterComponent<BaseBallBat>("BaseBallBat");
    RegisterComponent<Razor>("Razor");
    RegisterComponent<Trimmer>("Trimmer");
    RegisterComponent<RocketBag>("RocketBag");
}

}  // namespace vr::game
