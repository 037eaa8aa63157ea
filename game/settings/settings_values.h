#pragma once
// What the player can set, and how each value is kept in the preference file: a whole number
// under a key of its own, checked against its range when it is read back.
#include <string>
#include <vector>

namespace vr::game {

struct SettingsValues {
    // Levels in percent.
    int masterVolume = 100;
    int musicVolume = 70;
    int effectsVolume = 100;
    int voiceVolume = 100;
    int mouseSensitivity = 100;  // percent of the rig's own sensitivity
    bool invertY = false;
    bool reduceMotion = false;
    bool captions = true;
    // The window; a headless run keeps them without using them.
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool vsync = true;

    bool operator==(const SettingsValues&) const = default;
};

// One stored value: its key, its place in SettingsValues and the range it must lie in.
struct SettingField {
    const char* name;  // as the panel names it ("MasterVolume")
    const char* key;   // in the preference file ("Settings.MasterVolume")
    int min, max;
    int step;  // what one press of - / + changes; 0 for switches
    int SettingsValues::*number = nullptr;
    bool SettingsValues::*flag = nullptr;

    int Get(const SettingsValues& v) const { return number ? v.*number : (v.*flag ? 1 : 0); }
    void Set(SettingsValues& v, int x) const {
        if (number)
            v.*number = x;
        else
            v.*flag = x != 0;
    }
    bool IsSwitch() const { return flag != nullptr; }
};

const std::vector<SettingField>& SettingFields();
// nullptr for a name no setting has.
const SettingField* FindSettingField(const std::string& name);

// The window sizes the panel steps through.
struct WindowSize {
    int width, height;
};
const std::vector<WindowSize>& WindowSizes();

}  // namespace vr::game
