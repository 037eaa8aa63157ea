/*
 * Keeps the list of sounding voices on game time and tells the backend what to start, stop and
 * re-level. StartVoice gives a voice an id and an end time; IsPlaying and AnyPlaying answer from
 * that end time, not from the backend, and Expire drops voices whose end has come. Update runs
 * Expire, then ResendVolumes, which carries later changes of a source's volume or mute to the
 * backend. Voices hold raw pointers to their sources, so OnComponentDestroyed must run while the
 * source still exists.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/content_library.h"

namespace vr {

namespace {
// A voice that ends on the same frame a waiting routine wakes counts as ended, whatever the
// rounding of the accumulated frame times.
constexpr double kEndSlack = 1e-6;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const std::string& soundsFile)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>()) {
    backend_->SetMaster(masterVolume_, muted_);
    if (soundsFile.empty()) return;
    std::vector<std::string> errors;
    clips_.LoadRecipes(soundsFile, errors);
    for (auto& e : errors) Log::Error("Audio: {0}", e);
}

AudioSystem::~AudioSystem() = default;

std::string AudioSystem::DefaultSoundsFile() {
    return ContentRoot() + "/sounds/sounds.json";
}

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    return *world.AddSystem<AudioSystem>();
}

HeadlessAudioBackend* AudioSystem::recorder() const {
    return dynamic_cast<HeadlessAudioBackend*>(backend_.get());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Voices already over at the last known time are dropped first, so the new backend does not
    // start them again.
    Expire(now_);
    for (auto& v : voices_) backend_->Stop(v.id);
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>();
    backend_->SetMaster(masterVolume_, muted_);
    for (auto& v : voices_) {
        VoiceStart s = StartOf(v);
        s.time = now_;
        backend_->Start(s);
    }
}

VoiceStart AudioSystem::StartOf(const Voice& v) const {
    VoiceStart s;
    s.voice = v.id;
    s.clip = v.clip;
    s.source = v.owner && v.owner->gameObject() ? v.owner->gameObject()->name : "";
    s.volume = v.sentVolume;
    s.pitch = v.pitch;
    s.loop = v.loop;
    s.oneShot = v.oneShot;
    return s;
}

void AudioSystem::SetMasterVolume(float volume) {
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    backend_->SetMaster(masterVolume_, muted_);
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    backend_->SetMaster(masterVolume_, muted_);
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    const int g = static_cast<int>(group);
    if (g < 0 || g >= kAudioGroupCount) return;
    // NaN from a bad caller would poison every voice of the group.
    groupVolumes_[g] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    ResendVolumes();
}

AudioGroup AudioSystem::GroupOf(const AudioSource* owner, const AudioClip* clip) {
    // A clip's own group wins; a play with neither a clip group nor an owner counts as Effects.
    if (clip && clip->group) return *clip->group;
    return owner ? owner->group : AudioGroup::Effects;
}

float AudioSystem::EffectiveGain(const AudioSource& source, const AudioClip* clip) const {
    if (muted_ || source.mute) return 0;
    const float level = std::max(source.volume, 0.0f) * groupVolume(GroupOf(&source, clip));
    // The clamp comes before the master level, as in VoiceGain: volume 3 at group level 0.5 gives
    // 1.5, held to 1, so master 0.4 yields 0.4.
    return masterVolume_ * std::clamp(level, 0.0f, 1.0f);
}

float AudioSystem::VoiceGain(uint64_t voice) const {
    if (muted_) return 0;
    for (auto& v : voices_)
        if (v.id == voice) return masterVolume_ * VolumeFor(v);
    return 0;
}

// The master level stays with the backend; the group level is folded into each voice's volume.
float AudioSystem::VolumeFor(const Voice& v) const {
    float vol = v.volumeScale * groupVolume(v.group);
    // The owner's mute and volume are read afresh on each call, while the group was fixed when the
    // voice started.
    if (v.owner) vol *= v.owner->mute ? 0.0f : std::max(v.owner->volume, 0.0f);
    return std::clamp(vol, 0.0f, 1.0f);
}

void AudioSystem::ResendVolumes() {
    for (auto& v : voices_) {
        const float vol = VolumeFor(v);
        if (vol != v.sentVolume) {
            v.sentVolume = vol;
            backend_->SetVolume(v.id, vol);
        }
    }
}

uint64_t AudioSystem::StartVoice(double now, AudioSource* owner, std::shared_ptr<const AudioClip> clip,
                                 float volumeScale, float pitch, bool loop, bool oneShot) {
    // Ids count up from 1, which leaves 0 free to mean that nothing started.
    if (!clip || clip->length() <= 0) return 0;
    Expire(now);
    pitch = std::max(pitch, 0.01f);
    // The pitch floor above keeps this division away from zero. A 2 second clip at pitch 0.5
    // started at 10 ends at 14.
    const double end = loop ? kForever : now + clip->length() / pitch;
    // Braced initialisers run in order, so GroupOf reads the clip before std::move empties it.
    Voice v{nextVoice_++,
            owner,
            std::max(volumeScale, 0.0f),
            GroupOf(owner, clip.get()),
            0,
            end,
            std::move(clip),
            pitch,
            loop,
            oneShot};
    v.sentVolume = VolumeFor(v);
    voices_.push_back(v);
    VoiceStart s = StartOf(v);
    s.time = now;
    backend_->Start(s);
    return v.id;
}

void AudioSystem::StopVoice(uint64_t voice) {
    if (voice == 0) return;
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    voices_.erase(it);
    backend_->Stop(voice);
}

void AudioSystem::StopVoices(const AudioSource* owner) {
    // The owner's voices end up from keep onwards, and their ids are copied before erase discards
    // them. A null owner picks the voices without a source.
    auto keep = std::stable_partition(voices_.begin(), voices_.end(),
                                      [&](const Voice& v) { return v.owner != owner; });
    std::vector<uint64_t> stopped;
    for (auto it = keep; it != voices_.end(); ++it) stopped.push_back(it->id);
    voices_.erase(keep, voices_.end());
    for (uint64_t id : stopped) backend_->Stop(id);
}

// An ended voice may stay listed until the next Expire, so its end time is tested too. With end
// 14, a now of 13.9999995 already counts as over.
bool AudioSystem::IsPlaying(uint64_t voice, double now) const {
    if (voice == 0) return false;
    for (auto& v : voices_)
        if (v.id == voice) return now + kEndSlack < v.end;
    return false;
}

bool AudioSystem::AnyPlaying(const AudioSource* owner, double now) const {
    for (auto& v : voices_)
        if (v.owner == owner && now + kEndSlack < v.end) return true;
    return false;
}

void AudioSystem::Expire(double now) {
    now_ = now;
    std::vector<uint64_t> done;
    // Loops end at infinity, so this test never drops them. The backend hears Finished rather than
    // Stop, since these voices ran out by themselves.
    std::erase_if(voices_, [&](const Voice& v) {
        if (now + kEndSlack < v.end) return false;
        done.push_back(v.id);
        return true;
    });
    for (uint64_t id : done) backend_->Finished(id);
}

void AudioSystem::Update(World& world, float) {
    Expire(world.time.time);
    ResendVolumes();
}

void AudioSystem::OnComponentDestroyed(Component* c) {
    if (auto* s = dynamic_cast<AudioSource*>(c)) StopVoices(s);
}

void AudioSystem::OnWorldClearing() {
    // nextVoice_ is not reset, so an id kept from before the clear cannot match a later voice.
    for (auto& v : voices_) backend_->Stop(v.id);
    voices_.clear();
}

}  // namespace vr
