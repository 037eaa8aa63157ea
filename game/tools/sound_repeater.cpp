/*
 * Replays one clip from a routine that looks at the target before each play; TurnSoundOn starts
 * it, and TurnSoundOff, also run on disable, stops both routine and sound.
 */
#include "game/tools/sound_repeater.h"

namespace vr::game {

void SoundRepeater::TurnSoundOn() {
    if (soundRoutine) return;
    soundRoutine = StartRoutine(PlaySoundUntilObjectIsActive());
}

void SoundRepeater::TurnSoundOff() {
    if (!soundRoutine) return;
    StopRoutine(soundRoutine);
    if (audioSource && audioSource->isPlaying()) audioSource->Stop();
}

Routine SoundRepeater::PlaySoundUntilObjectIsActive() {
    for (;;) {
        // Checked only between waits: with a 2 s clip, a target switched off at 0.5 s is noticed
        // at 2 s.
        if (!targetObject || !targetObject->activeInHierarchy()) {
            if (audioSource && audioSource->isPlaying()) audioSource->Stop();
            co_return;
        }
        if (audioSource && !audioSource->isPlaying()) audioSource->Play();
        // A clip of no length would spin: wait a frame at least.
        const float wait = audioSource ? audioSource->clipLength() : 0.0f;
        if (wait > 0)
            co_await WaitForSeconds(wait);
        else
            co_await NextFrame{};
    }
}

}  // namespace vr::game
