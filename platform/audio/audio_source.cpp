/*
 * Passes a source's plays and stops to the world's AudioSystem, stamped with game time. Only the
 * main voice's id is kept, so Play can replace that voice and leave one-shots sounding, while Stop
 * ends everything by naming the source itself. The enable, disable and destroy hooks go through
 * the same Play and Stop.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {

AudioSystem& AudioSource::system() const {
    return AudioSystem::Of(world());
}

std::shared_ptr<const AudioClip> AudioSource::clip() const {
    if (clipName.empty()) return nullptr;
    return system().clips().Get(clipName);
}

float AudioSource::clipLength() const {
    auto c = clip();
    return c ? c->length() : 0.0f;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem& audio = system();
    audio.StopVoice(mainVoice_);
    mainVoice_ = audio.StartVoice(world().time.time, this, clip(), 1.0f, pitch, loop, false);
}

// Looks the name up, then joins the overload below, which ignores a null clip, so an unknown name
// plays nothing.
void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (!isActiveAndEnabled() || clip.empty()) return;
    PlayOneShot(system().clips().Get(clip), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled() || !clip) return;
    // The returned voice is not stored, so a later Play cannot cut this one off.
    system().StartVoice(world().time.time, this, std::move(clip), volumeScale, pitch, false, true);
}

// Stopping and asking need no system: without one nothing can be sounding.
void AudioSource::Stop() {
    mainVoice_ = 0;
    if (auto* audio = world().GetSystem<AudioSystem>()) audio->StopVoices(this);
}

bool AudioSource::isPlaying() const {
    auto* audio = world().GetSystem<AudioSystem>();
    return audio && audio->AnyPlaying(this, world().time.time);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace vr
