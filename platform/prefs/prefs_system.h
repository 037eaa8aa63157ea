#pragma once
// The world's preference store: owns it, installs it behind PlayerPrefs while the world lives.
#include <filesystem>

#include "platform/core/system.h"
#include "platform/prefs/prefs_store.h"

namespace vr {

class PrefsSystem : public System {
public:
    // Empty `dataDir`: an in-memory store (tests). Otherwise reads dataDir/prefs.json once, now.
    explicit PrefsSystem(const std::filesystem::path& dataDir = {});
    ~PrefsSystem() override;

    PrefsStore& store() { return store_; }
    // The flush the application does when it quits: returns once the file is written.
    bool Flush() { return store_.Flush(); }

private:
    PrefsStore store_;
};

}  // namespace vr
