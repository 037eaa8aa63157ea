#include "platform/prefs/prefs_system.h"

#include "platform/prefs/player_prefs.h"

namespace vr {

PrefsSystem::PrefsSystem(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) store_.LoadFromDir(dataDir);
    PlayerPrefs::Use(&store_);
}

PrefsSystem::~PrefsSystem() {
    // Another world may have installed its own store since; leave that one alone.
    if (&PlayerPrefs::Current() == &store_) PlayerPrefs::Use(nullptr);
}

}  // namespace vr
