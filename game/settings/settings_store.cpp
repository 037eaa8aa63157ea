/*
 * Carries settings between the preference store and SettingsValues by walking the SettingFields
 * table, so a field added there is read, written and clamped with no change here. Reading starts
 * from the defaults and replaces only those with a stored value in range.
 */
#include "game/settings/settings_store.h"

#include <algorithm>

#include "platform/core/log.h"

namespace vr::game {

SettingsValues ReadSettings(const PrefsStore& store) {
    const SettingsValues defaults;
    SettingsValues out;
    for (const SettingField& f : SettingFields()) {
        if (!store.HasKey(f.key)) continue;
        const int stored = store.GetInt(f.key);
        if (stored < f.min || stored > f.max) {
            Log::Warning("Settings: \"{0}\" is {1}, outside {2}..{3}; using {4}", f.key, stored, f.min, f.max,
                         f.Get(defaults));
            continue;
        }
        f.Set(out, stored);
    }
    return out;
}

void WriteSettings(PrefsStore& store, const SettingsValues& before, const SettingsValues& after) {
    for (const SettingField& f : SettingFields())
        if (f.Get(before) != f.Get(after)) store.SetInt(f.key, f.Get(after));
}

// Unlike reading, this moves a value to the nearest limit: with a range of 0 to 100, 130 becomes
// 100, not the default.
SettingsValues Clamped(const SettingsValues& v) {
    SettingsValues out = v;
    for (const SettingField& f : SettingFields()) f.Set(out, std::clamp(f.Get(v), f.min, f.max));
    return out;
}

}  // namespace vr::game
