#include "game/state/quest_channels.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr::game {

namespace {
// The quest object carries its two sources in this order: audioSource, then extraAudioSource.
AudioSource* Channel(size_t index) {
    World* world = World::Current();
    GameObject* quests = world ? world->Find("QuestManager") : nullptr;
    if (!quests) return nullptr;
    auto sources = quests->GetComponents<AudioSource>();
    return index < sources.size() ? sources[index] : nullptr;
}
}  // namespace

AudioSource* QuestChannels::Main() { return Channel(0); }
AudioSource* QuestChannels::Extra() { return Channel(1); }

}  // namespace vr::game
