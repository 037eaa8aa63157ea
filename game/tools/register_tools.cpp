/*
 * Ties a string name to each tool component type, one RegisterComponent call apiece, so that
 * content can ask for these components by name. The string is spelt apart from the class, so
 * renaming a class leaves content working, while changing a string cuts off content that still
 * holds the old one.
 */
#include "game/tools/register_tools.h"

#include "game/tools/body_scanner.h"
#include "game/tools/carried_tool_watch.h"
#include "game/tools/head_worn_tools.h"
#include "game/tools/razor_trimmer.h"
#include "game/tools/rocket_bag.h"
#include "game/tools/sound_repeater.h"
#include "game/tools/strike_tools.h"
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
    RegisterComponent<SoundRepeater>("SoundRepeater");
    RegisterComponent<StopScanner>("StopScanner");
    RegisterComponent<Boxing>("Boxing");
    RegisterComponent<BaseBallBat>("BaseBallBat");
    RegisterComponent<Razor>("Razor");
    RegisterComponent<Trimmer>("Trimmer");
    RegisterComponent<RocketBag>("RocketBag");
    // A scene helper, not a tool: on Awake it copies its points into a RocketBag.
    RegisterComponent<RocketFlightPath>("RocketFlightPath");
    RegisterComponent<CarriedToolWatch>("CarriedToolWatch");
}

}  // namespace vr::game
