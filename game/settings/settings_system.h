#pragma once
// The player's settings for the whole run: read from the preference file when the world is made,
// applied at once whenever they change (audio levels, the look of every first-person rig), and
// written back to the file. Reduce motion and the window wishes are read from here by the camera
// effects and by the window.
#include <cstddef>

#include "game/settings/settings_values.h"
#include "platform/core/object.h"
#include "platform/core/system.h"
#include "platform/prefs/prefs_store.h"

namespace vr {
class FirstPersonController;
}

namespace vr::game {

class SettingsSystem : public System {
public:
    // Reads the settings from the world's preference store and applies them.
    explicit SettingsSystem(World& world);

    // The world's settings, or nullptr in a world without them.
    static SettingsSystem* Of(const World& world);
    // True when the world's player asked for less camera motion.
    static bool ReduceMotion(const World& world);

    const SettingsValues& values() const { return values_; }
    // Takes the new values (pulled into range), applies them now and saves the changed ones.
    void Set(const SettingsValues& values);
    // The window size the player picked; kept even when it equals the default, since until then
    // the window follows the command line.
    void ChooseWindowSize(int width, int height);
    // Back to the defaults, as if never set: the keys leave the file.
    void ResetToDefaults();

    // Rigs made since (a scene load) take the look settings here.
    void Update(World& world, float dt) override;

private:
    void ApplyAudio();
    void ApplyLook();
    void Save(PrefsStore& store);
    World& world_;
    SettingsValues values_;
    size_t objectsSeen_ = 0;
    Ref<FirstPersonController> rig_;  // the look was applied to it; no search while it lives
    bool saveWarned_ = false;
};

}  // namespace vr::game
