#pragma once
// A sound emitter on an object. Its clip is authored by name and found in the world's AudioSystem.
//
// - Play() restarts the source's main voice with its clip; PlayOneShot(clip) adds a play over
//   whatever sounds and interrupts nothing.
// - Stop() silences the source entirely, one-shots included, so isPlaying() is false afterwards.
// - isPlaying() is true while the main voice or any one-shot still sounds.
// - A source whose object is inactive (or that is disabled) ignores plays; deactivating or
//   destroying it stops its sounds. With playOnAwake it plays its clip each time it is enabled.
// - volume and mute are read every frame, so changing them affects sounds already playing;
//   pitch is taken when a play starts (pitch 2 halves the time a clip sounds).
// - group is the mixer group its plays go through (a clip that names its own group keeps that one);
//   the system multiplies the master level, the group's level and the source's volume.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_group.h"
#include "platform/core/component.h"

namespace vr {

class AudioSystem;

class AudioSource : public Component {
public:
    std::string clipName;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    AudioGroup group = AudioGroup::Effects;

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    bool isPlaying() const;

    // The authored clip, or nullptr if it is unset or unknown.
    std::shared_ptr<const AudioClip> clip() const;
    void SetClip(const std::string& name) { clipName = name; }
    // Seconds of the clip at normal pitch; 0 without a clip.
    float clipLength() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V>
    static void Fields(V& v, AudioSource& c) {
        v("clipName", c.clipName);
        v("volume", c.volume);
        v("pitch", c.pitch);
        v("loop", c.loop);
        v("playOnAwake", c.playOnAwake);
        v("mute", c.mute);
        v("group", c.group);
    }
    template <class M>
    static void Methods(M& m) {
        m("Play", &AudioSource::Play);
        m("Stop", &AudioSource::Stop);
    }

private:
    AudioSystem& system() const;
    uint64_t mainVoice_ = 0;
};

}  // namespace vr
