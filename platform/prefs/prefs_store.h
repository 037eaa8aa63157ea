#pragma once
// The player's preferences: integers by string key, kept in memory and written to one file on Save().
//
// Nothing reaches the disk until Save(); a flush replaces the file atomically (temp file, fsync,
// rename, fsync of the directory), so a crash mid-flush leaves either the old or the new file.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace vr {

class PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    // In memory only: Save() keeps nothing.
    PrefsStore() = default;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Binds the store to `file` and reads it, replacing what the store held. An absent file gives an
    // empty store; a damaged one is moved aside (file.damaged-N), reported, and the store starts
    // empty. A file that cannot be read (no permission, not a regular file, too large, or damaged
    // and impossible to move aside) is left as it is: the store starts empty and never writes over
    // it (SavesBlocked). Leftover temp files of an interrupted flush are removed. False only if the
    // file was damaged or unreadable.
    bool Load(const std::filesystem::path& file);
    // Load(dir / kFileName), creating `dir` if needed.
    bool LoadFromDir(const std::filesystem::path& dir);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes everything to the bound file now. True when the file holds the store's contents
    // afterwards (also when there was nothing new to write, or the store is in memory only).
    // False, writing nothing, while saves are blocked.
    bool Save();

    // The file could not be read, so this session must not replace it.
    bool SavesBlocked() const { return blocked_; }
    // A line for the player about a load or save problem, given once: empty afterwards until the
    // next problem. Saving fails quietly after the first failure until one succeeds again.
    std::string TakeNotice();
    bool HasNotice() const { return !notice_.empty(); }

    // Larger files are not preference files.
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;

    // Written since the last Load/Save.
    bool HasPendingChanges() const { return dirty_; }
    bool InMemory() const { return path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    const std::map<std::string, int32_t>& Values() const { return values_; }

    // The text a flush writes, and its inverse (false and a reason when the text is not a store).
    static std::string Serialize(const std::map<std::string, int32_t>& values);
    static bool Parse(const std::string& text, std::map<std::string, int32_t>& out, std::string& error);

private:
    void WarnIfFolderReadOnly(const std::filesystem::path& file);
    void SaveFailed(const std::string& what);

    std::filesystem::path path_;
    std::map<std::string, int32_t> values_;
    bool dirty_ = false;
    bool blocked_ = false;
    bool saveFailing_ = false;  // the last save failed and was reported
    std::string notice_;
};

// $XDG_DATA_HOME/velvet-rope (an absolute XDG_DATA_HOME only), else ~/.local/share/velvet-rope;
// created if missing. Empty if no home directory can be found.
std::filesystem::path DefaultDataDir();

}  // namespace vr
