#pragma once
// The gameplay scene's two general one-shot channels (punches, coins, pain): the audio sources of
// the quest manager. nullptr when the scene has no quest manager or it lacks the source.
#include "platform/audio/audio_source.h"

namespace vr::game {

class QuestChannels {
public:
    QuestChannels() = delete;
    static AudioSource* Main();   // AC_QuestManager.audioSource
    static AudioSource* Extra();  // AC_QuestManager.extraAudioSource
};

}  // namespace vr::game
