/*
 * Looks the source up through the quest manager on each call, so no pointer is cached across scene
 * changes.
 */
#include "game/state/quest_channels.h"

#include "game/quests/ac_quest_manager.h"

namespace vr::game {

AudioSource* QuestChannels::Main() {
    return AC_QuestManager::instance ? AC_QuestManager::instance->audioSource.Get() : nullptr;
}

AudioSource* QuestChannels::Extra() {
    return AC_QuestManager::instance ? AC_QuestManager::instance->extraAudioSource.Get() : nullptr;
}

}  // namespace vr::game
