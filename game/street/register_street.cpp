/*
 * Pairs each street component type with the string content uses for it. The compiler checks the
 * type but not the string, so a misspelt name would surface only when content asks for it.
 * Spellings such as TurnOfPedestrian and TurnoffAfterDelay are part of the key and must stay as
 * they are.
 */
#include "game/street/register_street.h"

#include "game/street/button_sound.h"
#include "game/street/pedestrian_controller.h"
#include "game/street/restart_animation_on_enable.h"
#include "game/street/traffic_controller.h"
#include "game/street/traffic_sound_on_trigger.h"
#include "game/street/turn_of_pedestrian.h"
#include "game/street/turnoff_after_delay.h"
#include "game/street/typing_text_with_sound.h"
#include "platform/scene/component_registry.h"

namespace vr::game {

void RegisterStreetComponents() {
    RegisterComponent<TrafficController>("TrafficController");
    RegisterComponent<TrafficSoundOnTrigger>("TrafficSoundOnTrigger");
    RegisterComponent<PedestrianController>("PedestrianController");
    RegisterComponent<TurnOfPedestrian>("TurnOfPedestrian");
    RegisterComponent<TurnoffAfterDelay>("TurnoffAfterDelay");
    RegisterComponent<TypingTextWithSound>("TypingTextWithSound");
    RegisterComponent<ButtonSound>("ButtonSound");
    RegisterComponent<RestartAnimationOnEnable>("RestartAnimationOnEnable");
}

}  // namespace vr::game
