#pragma once
// Every voice of a world, on game time: a play of a clip of L seconds at pitch p started at t sounds
// until t + L / p (a loop until stopped). The backend renders what the system decides, so headless
// runs and runs with a sound card agree on what is playing.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clips.h"
#include "platform/core/system.h"

namespace vr {

class AudioSource;
class HeadlessAudioBackend;

class AudioSystem : public System {
public:
    // No backend: a headless one. `soundsFile`: recipes to load ("" for none); the default is the
    // content's sounds/sounds.json.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr,
                         const std::string& soundsFile = DefaultSoundsFile());
    ~AudioSystem() override;

    static std::string DefaultSoundsFile();
    // The world's audio system; adds a headless one when the world has none yet.
    static AudioSystem& Of(World& world);

    AudioClips& clips() { return clips_; }
    AudioBackend& backend() { return *backend_; }
    // The recording backend, or nullptr when another backend is attached.
    HeadlessAudioBackend* recorder() const;
    // Replaces the backend. Voices still sounding start again on the new one, from their
    // beginning, so a world can load its scene before the sound device is open.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Global level and mute switch (the game's sound setting), applied by the backend.
    void SetMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // The player's level for each group, 0..1; voices already sounding change at once.
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<int>(group)]; }
    // The group a play of `clip` on `owner` goes through: the clip's own, else the source's.
    static AudioGroup GroupOf(const AudioSource* owner, const AudioClip* clip);
    // What a play of `clip` on `source` is heard at now: master x group x source volume
    // (0 while muted, or when the source is muted).
    float EffectiveGain(const AudioSource& source, const AudioClip* clip = nullptr) const;
    // The same for a voice already sounding; 0 for one that is not.
    float VoiceGain(uint64_t voice) const;

    // Voices; AudioSource is the usual way in. Returns 0 when nothing starts.
    // Pitch is clamped to at least 0.01.
    uint64_t StartVoice(double now, AudioSource* owner, std::shared_ptr<const AudioClip> clip,
                        float volumeScale, float pitch, bool loop, bool oneShot);
    void StopVoice(uint64_t voice);
    void StopVoices(const AudioSource* owner);
    bool IsPlaying(uint64_t voice, double now) const;
    bool AnyPlaying(const AudioSource* owner, double now) const;
    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    void Update(World& world, float dt) override;
    void OnComponentDestroyed(Component* c) override;
    void OnWorldClearing() override;

private:
    struct Voice {
        uint64_t id;
        AudioSource* owner;
        float volumeScale;
        AudioGroup group;
        float sentVolume;
        double end;  // game time; infinity for loops
        std::shared_ptr<const AudioClip> clip;
        float pitch;
        bool loop, oneShot;
    };
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    float VolumeFor(const Voice& v) const;
    void Expire(double now);
    void ResendVolumes();
    VoiceStart StartOf(const Voice& v) const;

    std::unique_ptr<AudioBackend> backend_;
    AudioClips clips_;
    std::vector<Voice> voices_;
    uint64_t nextVoice_ = 1;
    double now_ = 0;  // game time of the latest start or update
    float masterVolume_ = 1;
    bool muted_ = false;
    float groupVolumes_[kAudioGroupCount] = {1, 1, 1};
};

}  // namespace vr
