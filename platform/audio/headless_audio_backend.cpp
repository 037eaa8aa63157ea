/*
 * Keeps a log of plays, a set of sounding voices and the last volume per voice instead of making
 * sound. Start feeds all three; Stop and Finished take the voice out of the set alone, so its play
 * and volume can still be read afterwards.
 */
#include "platform/audio/headless_audio_backend.h"

namespace vr {

void HeadlessAudioBackend::Start(const VoiceStart& s) {
    plays_.push_back({s.source, s.clip ? s.clip->name : "", s.time, s.oneShot, s.volume, s.pitch, s.loop});
    sounding_.insert(s.voice);
    SetVolume(s.voice, s.volume);
}

void HeadlessAudioBackend::Stop(uint64_t voice) {
    if (sounding_.erase(voice)) ++stops_;
}

void HeadlessAudioBackend::SetVolume(uint64_t voice, float volume) {
    for (auto& [v, vol] : volumes_)
        if (v == voice) {
            vol = volume;
            return;
        }
    // Drops the oldest entry, so the list stays at 257 voices or fewer.
    if (volumes_.size() > 256) volumes_.erase(volumes_.begin());
    volumes_.push_back({voice, volume});
}

float HeadlessAudioBackend::VolumeOf(uint64_t voice) const {
    for (auto& [v, vol] : volumes_)
        if (v == voice) return vol;
    return -1;
}

int HeadlessAudioBackend::Count(const std::string& clip, const std::string& source) const {
    int n = 0;
    for (auto& p : plays_)
        if (p.clip == clip && (source.empty() || p.source == source)) ++n;
    return n;
}

}  // namespace vr
