#pragma once
// Where voices are heard. The system keeps the playing state itself, on game time, so the game
// behaves the same whichever backend is attached; a backend only renders (or records) it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace vr {

struct VoiceStart {
    uint64_t voice = 0;
    std::shared_ptr<const AudioClip> clip;
    std::string source;  // name of the source's object
    float volume = 1;    // source volume x one-shot scale, 0 when muted
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    double time = 0;  // game time of the start
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual void Start(const VoiceStart& start) = 0;
    // Stopped by the game (Stop, deactivation, destruction).
    virtual void Stop(uint64_t voice) = 0;
    // Reached its end on game time.
    virtual void Finished(uint64_t voice) { Stop(voice); }
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual void SetMaster(float volume, bool muted) = 0;
};

}  // namespace vr
