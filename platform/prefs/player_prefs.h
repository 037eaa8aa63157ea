#pragma once
// Static access to the store the world set-up installed, so game code needs no handle to it.
#include <string>

#include "platform/prefs/prefs_store.h"

namespace vr {

class PlayerPrefs {
public:
    // Installs `store` as the current one (not owned); nullptr goes back to a private in-memory store.
    static void Use(PrefsStore* store);
    static PrefsStore& Current();

    static int GetInt(const std::string& key, int defaultValue = 0) {
        return Current().GetInt(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Current().SetInt(key, value); }
    static bool HasKey(const std::string& key) { return Current().HasKey(key); }
    static void DeleteKey(const std::string& key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static bool Save() { return Current().Save(); }
};

}  // namespace vr
