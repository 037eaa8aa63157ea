#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/sound_device_probe.h"
#include "platform/core/log.h"

namespace vr {

MixerAudioBackend::MixerAudioBackend(const std::string& driver, int channels) {
    std::string firstError;
    if (driver.empty() && !SoundDeviceLikely(CurrentSoundDeviceSigns())) {
        // Nothing to open: go silent at once rather than wait for the system to say so.
        if (!OpenDevice("dummy")) {
            Log::Warning("Audio: no sound device, and the dummy driver failed ({0}); the game runs silent",
                         std::string(SDL_GetError()));
            return;
        }
        Log::Info("Audio: no sound device found; using SDL's silent dummy driver");
    } else if (!OpenDevice(driver)) {
        firstError = SDL_GetError();
        if (!OpenDevice("dummy")) {
            Log::Warning(
                "Audio: no audio device ({0}), and the dummy driver failed too ({1}); the game runs silent",
                firstError, SDL_GetError());
            return;
        }
        Log::Info("Audio: no sound device ({0}); using SDL's silent dummy driver", firstError);
    }
    open_ = true;
    const int n = Mix_AllocateChannels(std::max(channels, 1));
    channelVoice_.assign(static_cast<size_t>(n), 0);
    channelVolume_.assign(static_cast<size_t>(n), 0.0f);
}

bool MixerAudioBackend::OpenDevice(const std::string& driver) {
    if (!driver.empty()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Mono, like every clip: nothing is panned, and stereo chunks would hold each sample twice.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetError("%s", error.c_str());
        return false;
    }
    Mix_QuerySpec(&frequency_, &format_, &deviceChannels_);
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    return true;
}

MixerAudioBackend::~MixerAudioBackend() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
    auto key = std::make_pair(clip.get(), pitchKey);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;

    const auto& src = clip->pcm;
    Chunk c;
    c.clip = clip;
    if (pitchKey == 100 && format_ == AUDIO_S16SYS && deviceChannels_ == 1 &&
        frequency_ == clip->sampleRate) {
        // The device's own format: it plays the clip's samples, no copy (the mixer only reads them).
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(src.data())),
                                    static_cast<Uint32>(src.size() * sizeof(int16_t)));
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        chunks_.emplace(key, std::move(c));
        return chunk;
    }

    // The mixer cannot change pitch, so a pitched play gets its own resampled copy.
    const double step = pitchKey / 100.0;
    const size_t n = static_cast<size_t>(std::floor(static_cast<double>(src.size()) / step));
    std::vector<float> pcm(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t k = static_cast<size_t>(at);
        const double f = at - static_cast<double>(k);
        const float a = src[std::min(k, src.size() - 1)] / 32767.0f;
        const float b = src[std::min(k + 1, src.size() - 1)] / 32767.0f;
        pcm[i] = static_cast<float>(a + (b - a) * f);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_,
                          static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
        Log::Warning("Audio: cannot convert clip \"{0}\" for the device: {1}", clip->name, SDL_GetError());
        return nullptr;
    }
    const size_t bytes = pcm.size() * sizeof(float);
    c.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(c.data.data(), pcm.data(), bytes);
    cvt.buf = c.data.data();
    cvt.len = static_cast<int>(bytes);
    size_t outBytes = bytes;
    if (cvt.needed) {
        if (SDL_ConvertAudio(&cvt) < 0) {
            Log::Warning("Audio: cannot convert clip \"{0}\" for the device: {1}", clip->name,
                         SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    c.data.resize(outBytes);
    c.chunk = Mix_QuickLoad_RAW(c.data.data(), static_cast<Uint32>(c.data.size()));
    if (!c.chunk) return nullptr;
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(key, std::move(c));  // the vector's buffer moves with it, unchanged
    return chunk;
}

int MixerAudioBackend::ChannelOf(uint64_t voice) const {
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return static_cast<int>(i);
    return -1;
}

void MixerAudioBackend::Start(const VoiceStart& s) {
    if (!open_ || !s.clip || s.clip->pcm.empty()) return;
    Mix_Chunk* chunk = ChunkFor(s.clip, s.pitch);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, s.loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size()))
        return;  // all channels busy: dropped
    channelVoice_[static_cast<size_t>(channel)] = s.voice;
    channelVolume_[static_cast<size_t>(channel)] = s.volume;
    SetVolume(s.voice, s.volume);
}

void MixerAudioBackend::Stop(uint64_t voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelVoice_[static_cast<size_t>(ch)] = 0;
    Mix_HaltChannel(ch);
}

void MixerAudioBackend::Finished(uint64_t voice) {
    // Over on the game clock: let the device play out its last buffer (halting would clip the
    // tail), but forget the channel so a later Stop cannot cut whatever reuses it.
    const int ch = ChannelOf(voice);
    if (ch >= 0) channelVoice_[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::SetVolume(uint64_t voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    channelVolume_[static_cast<size_t>(ch)] = volume;
    const float level = muted_ ? 0.0f : std::clamp(volume * master_, 0.0f, 1.0f);
    Mix_Volume(ch, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::SetMaster(float volume, bool muted) {
    master_ = volume;
    muted_ = muted;
    for (size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] != 0) SetVolume(channelVoice_[i], channelVolume_[i]);
}

}  // namespace vr
