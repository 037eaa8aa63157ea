/*
 * A collider tagged Traffic entering the trigger starts a short routine that plays one clip; other
 * colliders are ignored.
 */
#include "game/street/traffic_sound_on_trigger.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace vr::game {

void TrafficSoundOnTrigger::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->CompareTag(kTrafficTag)) return;
    StartRoutine(PlayTrafficSound());
}

Routine TrafficSoundOnTrigger::PlayTrafficSound() {
    if (trafficSounds.empty() || !trafficSoundSource) co_return;
    // The full size is the exclusive upper bound, so the last clip can be drawn too.
    const int pick = world().random.Range(0, static_cast<int>(trafficSounds.size()));
    trafficSoundSource->PlayOneShot(trafficSounds[static_cast<size_t>(pick)]);
}

}  // namespace vr::game
