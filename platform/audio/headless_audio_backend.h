#pragma once
// Plays nothing; records every play and keeps the set of sounding voices, for tests.
#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace vr {

struct PlayRecord {
    std::string source;  // name of the source's object
    std::string clip;
    double time = 0;  // game time
    bool oneShot = false;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class HeadlessAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "headless"; }
    void Start(const VoiceStart& s) override;
    void Stop(uint64_t voice) override;
    void Finished(uint64_t voice) override { sounding_.erase(voice); }
    void SetVolume(uint64_t voice, float volume) override;
    void SetMaster(float volume, bool muted) override {
        masterVolume_ = volume;
        masterMuted_ = muted;
    }

    const std::vector<PlayRecord>& plays() const { return plays_; }
    // Plays of `clip` (on `source`'s object, when given).
    int Count(const std::string& clip, const std::string& source = "") const;
    const PlayRecord* Last() const { return plays_.empty() ? nullptr : &plays_.back(); }
    void Clear() { plays_.clear(); }

    int stops() const { return stops_; }
    size_t soundingCount() const { return sounding_.size(); }
    float masterVolume() const { return masterVolume_; }
    bool masterMuted() const { return masterMuted_; }
    // Last volume sent for a voice (-1 if never started).
    float VolumeOf(uint64_t voice) const;

private:
    std::vector<PlayRecord> plays_;
    std::set<uint64_t> sounding_;
    std::vector<std::pair<uint64_t, float>> volumes_;
    int stops_ = 0;
    float masterVolume_ = 1;
    bool masterMuted_ = false;
};

}  // namespace vr
