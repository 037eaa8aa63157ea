#pragma once
// Reading and writing the settings in the preference store.
#include "game/settings/settings_values.h"
#include "platform/prefs/prefs_store.h"

namespace vr::game {

// The stored settings; a value out of its range gives its default and one warning naming the key.
SettingsValues ReadSettings(const PrefsStore& store);
// Writes the values that differ from `before` (so untouched settings keep no key).
void WriteSettings(PrefsStore& store, const SettingsValues& before, const SettingsValues& after);
// Pulls every value into its range.
SettingsValues Clamped(const SettingsValues& v);

}  // namespace vr::game
