/*
 * Holds the tables behind the settings: one row ties a panel name, a stored key and a range to a
 * member of SettingsValues, so reading, checking and writing can loop over rows.
 */
#include "game/settings/settings_values.h"

namespace vr::game {

const std::vector<SettingField>& SettingFields() {
    using V = SettingsValues;
    // Each row sets either number or flag; a switch passes nullptr for number because Get and Set
    // try that pointer first. The window sizes are numbers with step 0, so step alone does not
    // mark a switch.
    static const std::vector<SettingField> fields = {
        {"MasterVolume", "Settings.MasterVolume", 0, 100, 10, &V::masterVolume},
        {"MusicVolume", "Settings.MusicVolume", 0, 100, 10, &V::musicVolume},
        {"EffectsVolume", "Settings.EffectsVolume", 0, 100, 10, &V::effectsVolume},
        {"VoiceVolume", "Settings.VoiceVolume", 0, 100, 10, &V::voiceVolume},
        {"MouseSensitivity", "Settings.MouseSensitivity", 10, 300, 10, &V::mouseSensitivity},
        {"InvertY", "Settings.InvertY", 0, 1, 0, nullptr, &V::invertY},
        {"ReduceMotion", "Settings.ReduceMotion", 0, 1, 0, nullptr, &V::reduceMotion},
        {"Captions", "Settings.Captions", 0, 1, 0, nullptr, &V::captions},
        {"Fullscreen", "Settings.Fullscreen", 0, 1, 0, nullptr, &V::fullscreen},
        {"WindowWidth", "Settings.WindowWidth", 640, 7680, 0, &V::windowWidth},
        {"WindowHeight", "Settings.WindowHeight", 360, 4320, 0, &V::windowHeight},
        {"Vsync", "Settings.Vsync", 0, 1, 0, nullptr, &V::vsync},
    };
    return fields;
}

// Matches the short name, not the key: "Captions" is found, "Settings.Captions" is not. The
// pointer leads into the static table.
const SettingField* FindSettingField(const std::string& name) {
    for (const SettingField& f : SettingFields())
        if (name == f.name) return &f;
    return nullptr;
}

const std::vector<WindowSize>& WindowSizes() {
    static const std::vector<WindowSize> sizes = {
        {1280, 720}, {1280, 800}, {1600, 900}, {1920, 1080}, {2560, 1440}};
    return sizes;
}

}  // namespace vr::game
