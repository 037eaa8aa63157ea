#pragma once
// The player's preferences: integers by string key, kept in memory and written to one file on Save().
//
// Nothing reaches the disk until Save(). Save() takes a snapshot and a writer thread replaces the
// file with it atomically (temp file, fsync, rename, fsync of the directory), so a crash mid-write
// leaves either the old or the new file, and the caller never waits for the disk. Snapshots that
// pile up behind a slow write are coalesced: the newest one is written. A crash in the few
// milliseconds before the writer gets to a snapshot keeps the file before it; quitting calls Flush().
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace vr {

class PrefsWriter;

class PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    // In memory only: Save() keeps nothing.
    PrefsStore();
    // Lets the last snapshot reach the disk first (changes never saved are dropped, as ever).
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Binds the store to `file` and reads it, replacing what the store held. An absent file gives an
    // empty store; a damaged one is moved aside (file.damaged-N), reported, and the store starts
    // empty. A file that cannot be read (no permission, not a regular file, too large, or damaged
    // and impossible to move aside) is left as it is: the store starts empty and never writes over
    // it (SavesBlocked). Leftover temp files of an interrupted flush are removed. Writes still
    // queued by any store of this process finish first, so the file read is the newest saved. False
    // only if the file was damaged or unreadable.
    bool Load(const std::filesystem::path& file);
    // Load(dir / kFileName), creating `dir` if needed.
    bool LoadFromDir(const std::filesystem::path& dir);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Hands a snapshot of everything to the writer and returns without waiting for the disk; the
    // file holds it soon after unless the write fails (then the notice and the log say so, and
    // the changes count as pending again). False while saves are blocked (nothing is written), or
    // while the last write this store heard of failed (the snapshot is queued all the same: the
    // disk may be back). True otherwise, also with nothing new to write or in memory only.
    bool Save();
    // Save(), then waits until the file is written. True when the file holds the store's
    // contents; false while blocked or when the write failed. For quitting and for tests.
    bool Flush();

    // The file could not be read, so this session must not replace it.
    bool SavesBlocked() const { return blocked_; }
    // A line for the player about a load or save problem, given once: empty afterwards until the
    // next problem. Saving fails quietly after the first failure until one succeeds again.
    // Both pick up how the writer's finished writes went, so call them on the store's own thread.
    std::string TakeNotice();
    bool HasNotice();

    // Larger files are not preference files.
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;

    // Changed since the last Load/Save, or a write this store has heard of failed.
    bool HasPendingChanges() const { return dirty_; }
    bool InMemory() const { return path_.empty(); }
    const std::filesystem::path& path() const { return path_; }
    const std::map<std::string, int32_t>& Values() const { return values_; }

    // The text a write puts in the file, and its inverse (false and a reason when the text is not a store).
    static std::string Serialize(const std::map<std::string, int32_t>& values);
    static bool Parse(const std::string& text, std::map<std::string, int32_t>& out, std::string& error);

private:
    void WarnIfFolderReadOnly(const std::filesystem::path& file);
    void SaveFailed(const std::string& what);
    // Takes in how the writer's finished writes went: reports failures, marks lost changes pending.
    void CollectWrites();

    std::filesystem::path path_;
    std::map<std::string, int32_t> values_;
    bool dirty_ = false;
    bool blocked_ = false;
    bool saveFailing_ = false;  // the last save failed and was reported
    std::string notice_;
    std::unique_ptr<PrefsWriter> writer_;  // started by the first write
};

// $XDG_DATA_HOME/velvet-rope (an absolute XDG_DATA_HOME only), else ~/.local/share/velvet-rope;
// created if missing. Empty if no home directory can be found.
std::filesystem::path DefaultDataDir();

}  // namespace vr
