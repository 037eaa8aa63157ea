#pragma once
// The gameplay scene's two general one-shot channels (punches, coins, pain): the audio sources of
// the quest controller. Looked up on each call, so a missing quest object just means silence.
#include "platform/audio/audio_source.h"

namespace vr::game {

class QuestChannels {
public:
    QuestChannels() = delete;
    static AudioSource* Main();   // the quest controller's audioSource
    static AudioSource* Extra();  // its extraAudioSource
};

}  // namespace vr::game
