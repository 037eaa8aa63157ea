/*
 * Mixes the playing clips into one mono 16-bit buffer. Start appends a voice with a step that
 * turns device frames into clip samples. Mix moves each voice on by its step, adds it to a float
 * buffer, then drops the voices that have run past their end. Stop, Release and SetVolume look a
 * voice up by id, and id 0 marks one they can no longer reach.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace vr {

VoiceMixer::VoiceMixer(int deviceRate, size_t maxVoices)
    : deviceRate_(deviceRate > 0 ? deviceRate : synth::kSampleRate),
      maxVoices_(std::max<size_t>(maxVoices, 1)) {
    voices_.reserve(maxVoices_);
}

VoiceMixer::Voice* VoiceMixer::Find(uint64_t voice) {
    if (voice == 0) return nullptr;
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

bool VoiceMixer::Start(uint64_t voice, std::shared_ptr<const AudioClip> clip, float volume, float pitch,
                       bool loop) {
    // The test is !(pitch > 0) so that a NaN pitch is refused too. A step of zero would never
    // reach the clip's end.
    if (!clip || clip->pcm.empty() || clip->sampleRate <= 0 || !(pitch > 0)) return false;
    if (voices_.size() >= maxVoices_) return false;
    Voice v;
    v.id = voice;
    // A 22050 Hz clip at pitch 1 on a 44100 Hz device gets a step of 0.5, so each clip sample
    // spans two output frames.
    v.step = static_cast<double>(pitch) * clip->sampleRate / deviceRate_;
    v.clip = std::move(clip);
    v.volume = volume;
    v.loop = loop;
    voices_.push_back(std::move(v));
    return true;
}

void VoiceMixer::Stop(uint64_t voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return voice != 0 && v.id == voice; });
}

void VoiceMixer::Release(uint64_t voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (v->loop) {
        Stop(voice);
        return;
    }
    // The voice still fills one of the maxVoices_ places until Mix reaches the end of its clip.
    v->id = 0;
}

void VoiceMixer::SetVolume(uint64_t voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void VoiceMixer::SetMaster(float volume, bool muted) {
    master_ = volume;
    muted_ = muted;
}

void VoiceMixer::Mix(int16_t* out, size_t frames) {
    sum_.assign(frames, 0.0f);
    const float master = muted_ ? 0.0f : master_;
    for (Voice& v : voices_) {
        const std::vector<int16_t>& pcm = v.clip->pcm;
        const double n = static_cast<double>(pcm.size());
        const float gain = std::clamp(v.volume * master, 0.0f, 1.0f);
        for (size_t i = 0; i < frames && v.position < n; ++i) {
            const auto k = static_cast<size_t>(v.position);
            const auto f = static_cast<float>(v.position - static_cast<double>(k));
            // The sample after the last is the first again for a loop, silence for a one-shot.
            const float next = k + 1 < pcm.size() ? pcm[k + 1] : (v.loop ? pcm[0] : 0.0f);
            // Linear interpolation: position 2.25 gives three quarters of sample 2 and one quarter
            // of sample 3.
            sum_[i] += (pcm[k] + (next - pcm[k]) * f) * gain;
            v.position += v.step;
            // A high pitch can pass a short clip's end several times in one step, so fmod is
            // needed: position 7 in a 3-sample clip resumes at 1.
            if (v.loop && v.position >= n) v.position = std::fmod(v.position, n);
        }
    }
    // Loops were wrapped below their length above, so this removes only finished one-shots.
    std::erase_if(voices_,
                  [](const Voice& v) { return v.position >= static_cast<double>(v.clip->pcm.size()); });
    for (size_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(sum_[i], -32768.0f, 32767.0f)));
}

}  // namespace vr
