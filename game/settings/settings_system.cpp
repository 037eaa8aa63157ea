#include "game/settings/settings_system.h"

#include "game/settings/settings_store.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/first_person_controller.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

SettingsSystem::SettingsSystem(World& world) : world_(world), values_(ReadSettings(PlayerPrefs::Current())) {
    ApplyAudio();
}

SettingsSystem* SettingsSystem::Of(const World& world) {
    return world.GetSystem<SettingsSystem>();
}

bool SettingsSystem::ReduceMotion(const World& world) {
    const SettingsSystem* s = Of(world);
    return s && s->values_.reduceMotion;
}

void SettingsSystem::Set(const SettingsValues& values) {
    const SettingsValues next = Clamped(values);
    if (next == values_) return;
    PrefsStore& store = PlayerPrefs::Current();
    WriteSettings(store, values_, next);
    values_ = next;
    ApplyAudio();
    ApplyLook();
    // A setting is a promise to the next run as well; a crash before quitting must not lose it.
    Save(store);
}

void SettingsSystem::ChooseWindowSize(int width, int height) {
    SettingsValues v = values_;
    v.windowWidth = width;
    v.windowHeight = height;
    Set(v);
    PrefsStore& store = PlayerPrefs::Current();
    for (const char* name : {"WindowWidth", "WindowHeight"})
        if (const SettingField* f = FindSettingField(name)) store.SetInt(f->key, f->Get(values_));
    Save(store);
}

void SettingsSystem::ResetToDefaults() {
    Set(SettingsValues{});
    PrefsStore& store = PlayerPrefs::Current();
    bool removed = false;
    for (const SettingField& f : SettingFields())
        if (store.HasKey(f.key)) {
            store.DeleteKey(f.key);
            removed = true;
        }
    if (removed) Save(store);
}

// A store that may not replace an unreadable file has told the player already; a failing disk is
// said once, not at every press.
void SettingsSystem::Save(PrefsStore& store) {
    if (store.Save() || store.SavesBlocked() || saveWarned_) return;
    saveWarned_ = true;
    Log::Warning("Settings: could not be saved; they last until the game closes");
}

// A scene load is what brings new rigs; the object count is a cheap sign of one.
void SettingsSystem::Update(World& world, float) {
    const size_t seen = objectsSeen_;
    objectsSeen_ = world.Objects().size();
    // A scene has one rig; while it lives, objects coming and going (customers) bring no other.
    if (rig_) return;
    // A reload can leave as many objects as before, so the rig's death is a sign of its own.
    const bool rigDied = rig_.Identity() != nullptr;
    if (!rigDied && objectsSeen_ == seen) return;
    ApplyLook();
}

void SettingsSystem::ApplyAudio() {
    AudioSystem& audio = AudioSystem::Of(world_);
    audio.SetMasterVolume(values_.masterVolume / 100.0f);
    audio.SetGroupVolume(AudioGroup::Music, values_.musicVolume / 100.0f);
    audio.SetGroupVolume(AudioGroup::Effects, values_.effectsVolume / 100.0f);
    audio.SetGroupVolume(AudioGroup::Voice, values_.voiceVolume / 100.0f);
}

void SettingsSystem::ApplyLook() {
    rig_ = nullptr;
    for (FirstPersonController* rig : world_.FindObjectsOfType<FirstPersonController>(true)) {
        rig->sensitivityScale = values_.mouseSensitivity / 100.0f;
        rig->invertY = values_.invertY;
        if (!rig_) rig_ = Ref<FirstPersonController>(rig);
    }
}

}  // namespace vr::game
