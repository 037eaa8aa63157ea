#pragma once
// Rendered clips kept on disk between runs: a long recipe takes far longer to synthesise than its
// samples take to read back, and it renders the same samples every time on one build of the
// program. Each file holds the text it was rendered from and the build that rendered it; a file
// whose text, size or build differs is not used, so a changed recipe or a new build renders afresh
// (and a new build's file takes the old one's place).
#include <filesystem>
#include <string>

#include "platform/audio/audio_clip.h"

namespace vr {

class ClipDiskCache {
public:
    // Off: every Load misses, every Store does nothing. So is a cache with an empty folder or build.
    ClipDiskCache() = default;
    explicit ClipDiskCache(std::filesystem::path folder, std::string build = BuildStamp());

    bool enabled() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }

    // The samples and rate of the clip rendered from `key`, if a file for it is there and whole.
    bool Load(const std::string& key, AudioClip& clip) const;
    // Saves a clip rendered from `key`; written aside and renamed, so a reader (or another copy of
    // the game) never sees half a file. False if it could not be written (the game runs on).
    bool Store(const std::string& key, const AudioClip& clip) const;

    std::filesystem::path FileFor(const std::string& key) const;

    // $XDG_CACHE_HOME/velvet-rope/clips (an absolute XDG_CACHE_HOME only), else
    // ~/.cache/velvet-rope/clips; empty without a home. Either argument may be null or empty.
    static std::filesystem::path DefaultFolder(const char* xdgCacheHome, const char* home);
    // This executable's path, size and modification time: a rebuilt synthesiser never reads the
    // old one's samples. Empty when the system does not say.
    static std::string BuildStamp();

private:
    std::string Tagged(const std::string& key) const { return build_ + "\n" + key; }

    std::filesystem::path folder_;
    std::string build_;
};

}  // namespace vr
