/*
 * Loads a map of integers from a JSON file and passes snapshots of it to a writer thread. Load
 * waits for queued writes, reads the file under a size cap and parses it, then adopts the values,
 * moves a damaged file aside or blocks saving. Setters touch only the map and dirty_; Save
 * serializes and posts, and CollectWrites later turns the writer's outcomes into saveFailing_,
 * notice_ and dirty_ on the caller's thread. Load has to come before Save for anything to reach
 * the disk, because with an empty path_ Save does nothing and succeeds.
 */
#include "platform/prefs/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/prefs_writer.h"

namespace vr {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Serialize writes both constants and Parse demands an exact match, so changing either one makes
// Load treat existing files as damaged and move them aside.
constexpr const char* kFormat = "velvet-rope-prefs";
constexpr int kVersion = 1;

constexpr const char* kUnreadNotice = "Saved progress could not be read: this session will not be saved";
constexpr const char* kDamagedNotice = "Saved progress was damaged: a copy was kept, starting afresh";
constexpr const char* kSaveNotice = "Progress could not be saved";

// JSON text must be UTF-8; keys that are not are written as hex under "rawKeys" instead.
bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07;
        else
            return false;
        // A sequence cut short by the end of the string is invalid. Checking here keeps the loop
        // below inside s.
        if (i + static_cast<size_t>(len) > n) return false;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: for C3 A9, cp starts as 3 and becomes (3 << 6)
            // | 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point allowed for each length, indexed by len, so overlong forms fail: C0
        // 80 decodes to 0, below 0x80. Surrogates are refused as well. Anything let through
        // wrongly would make dump() throw in Serialize.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<size_t>(len);
    }
    return true;
}

// Two lower-case digits per byte, high nibble first, so the byte 0xFF becomes "ff". Looping over
// unsigned char keeps c >> 4 between 0 and 15.
std::string ToHex(const std::string& s) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Inverse of ToHex that also takes upper case. After a bad digit `out` holds the bytes decoded so
// far, so use it only when the result is true.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// The unsigned test has to come first: is_number_integer() is also true for unsigned values, and
// 18446744073709551615 read as int64_t would turn into -1. A float such as 1.0 matches neither
// branch and is refused.
bool ReadInt32(const Json& v, int32_t& out) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto s = v.get<int64_t>();
        if (s < INT32_MIN || s > INT32_MAX) return false;
        out = static_cast<int32_t>(s);
        return true;
    }
    return false;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// Moves a damaged file to file.damaged-N with the first N not yet taken; returns the new name.
fs::path MoveAside(const fs::path& file) {
    // An empty result means the file was not moved, either because a rename failed or because the
    // numbers ran out. Load then blocks saving.
    for (int n = 1; n < 100000; ++n) {
        fs::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        // link() refuses to replace an existing name, so an earlier damaged file is never lost.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            ::unlink(file.c_str());
            SyncDirectory(file.parent_path());
            return aside;
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: check, then rename.
        std::error_code ec;
        // rename() silently replaces its target, so a taken name has to be skipped here.
        if (fs::exists(aside, ec)) continue;
        if (::rename(file.c_str(), aside.c_str()) == 0) {
            SyncDirectory(file.parent_path());
            return aside;
        }
        break;
    }
    return {};
}

// Load treats these differently: Absent leaves saving allowed, Unreadable blocks it, and TooLarge
// counts as damage and is moved aside.
enum class ReadStatus { Read, Absent, Unreadable, TooLarge };

// Reads a regular file of at most `limit` bytes. Opened without blocking so a FIFO or a device
// put in the file's place is refused at once instead of hanging or filling memory.
ReadStatus ReadPrefsFile(const fs::path& file, std::uintmax_t limit, std::string& text, std::string& why) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as a first run. Treating a permission error the same way
        // would let a later save replace progress that was never read.
        if (errno == ENOENT) return ReadStatus::Absent;
        why = ErrnoText();
        return ReadStatus::Unreadable;
    }
    struct stat st {};
    // Asks the open descriptor rather than the path, so the answer concerns the very file read
    // below even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return ReadStatus::Unreadable;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        // Shifting by 20 turns bytes into MiB: 4194304 >> 20 is 4.
        why = "larger than " + std::to_string(limit >> 20) + " MiB";
        ::close(fd);
        return ReadStatus::TooLarge;
    }
    text.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close(), which may change errno.
            why = ErrnoText();
            ::close(fd);
            return ReadStatus::Unreadable;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The file grew while being read.
        if (text.size() > limit) {
            why = "larger than " + std::to_string(limit >> 20) + " MiB";
            ::close(fd);
            return ReadStatus::TooLarge;
        }
    }
    ::close(fd);
    return ReadStatus::Read;
}

// Best effort: errors are swallowed. Call it only when no write is in flight, as Load does after
// draining the writers, or it may delete a temp file still in use.
void RemoveStaleTemps(const fs::path& file) {
    std::error_code ec;
    // A bare file name has an empty parent path, which stands for the current directory.
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = AtomicTempPrefix(file);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            // A separate code, so that one file that cannot be removed does not end the scan
            // through ec.
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

}  // namespace

std::string PrefsStore::Serialize(const std::map<std::string, int32_t>& values) {
    Json ints = Json::object();
    Json raw = Json::object();
    for (const auto& [key, value] : values) {
        // Each key goes to exactly one of the two objects: "a" stays readable under "ints", while
        // a key made of the single byte 0xFF is stored under "rawKeys" as "ff".
        if (IsValidUtf8(key))
            ints[key] = value;
        else
            raw[ToHex(key)] = value;
    }
    Json doc = {{"format", kFormat}, {"version", kVersion}, {"ints", std::move(ints)}};
    if (!raw.empty()) doc["rawKeys"] = std::move(raw);
    return doc.dump(1, '\t') + "\n";
}

// Fills `out` entry by entry, so after a failure it may hold part of the file. Load therefore
// parses into a local map and moves it into values_ only on success.
bool PrefsStore::Parse(const std::string& text, std::map<std::string, int32_t>& out, std::string& error) {
    out.clear();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "the file is empty";
        return false;
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    } catch (const Json::exception& e) {
        // out_of_range for a number no double holds (9e999): no position comes with it, so the
        // quoted token is looked up for its line.
        const std::string what = e.what();
        // Finds the quoted token in the message, then its first occurrence in the text. With two
        // newlines before it, the line is 1 + 2 = 3. If either search fails, the reason simply
        // carries no line.
        const size_t open = what.find('\'');
        const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
        std::string where;
        if (close != std::string::npos && close > open + 1) {
            const size_t at = text.find(what.substr(open + 1, close - open - 1));
            if (at != std::string::npos)
                where =
                    " at line " +
                    std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
        }
        error = "not valid JSON" + where + " (" + what + ")";
        return false;
    }
    if (!doc.is_object()) {
        error = "expected a JSON object at the top";
        return false;
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get<std::string>() != kFormat) {
        error = std::string("\"format\" is not \"") + kFormat + "\"";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
        error = "unsupported \"version\" (expected " + std::to_string(kVersion) + ")";
        return false;
    }
    auto ints = doc.find("ints");
    if (ints == doc.end() || !ints->is_object()) {
        error = "\"ints\" is missing or not an object";
        return false;
    }
    // One bad value rejects the whole file. Skipping the entry instead would lose that key for
    // good at the next save.
    for (auto it = ints->begin(); it != ints->end(); ++it) {
        int32_t v;
        if (!ReadInt32(it.value(), v)) {
            error = "value of \"" + it.key() + "\" is not a 32-bit integer";
            return false;
        }
        out[it.key()] = v;
    }
    auto raw = doc.find("rawKeys");
    if (raw != doc.end()) {
        if (!raw->is_object()) {
            error = "\"rawKeys\" is not an object";
            return false;
        }
        for (auto it = raw->begin(); it != raw->end(); ++it) {
            std::string key;
            int32_t v;
            if (!FromHex(it.key(), key)) {
                error = "raw key \"" + it.key() + "\" is not hex";
                return false;
            }
            if (!ReadInt32(it.value(), v)) {
                error = "value of raw key \"" + it.key() + "\" is not a 32-bit integer";
                return false;
            }
            // A raw key that decodes to a name already read from "ints" replaces that value;
            // Serialize never writes such a pair.
            out[key] = v;
        }
    }
    return true;
}

// Defined here because the header only forward-declares PrefsWriter, and unique_ptr needs the
// complete type to destroy it.
PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    if (!writer_) return;
    // Drain first, so that the outcome of the last write is there to collect.
    writer_->Drain();
    // A last write that failed is still worth its log line.
    CollectWrites();
}

bool PrefsStore::Load(const fs::path& file) {
    // Before the sweep of temp files below, and before reading: a write in flight owns its temp
    // file, and a write still queued holds newer values than the file.
    PrefsWriter::DrainAll();
    // Takes in outcomes that concern the previous file before the fields are reset, so an old
    // failure is logged but does not mark the new contents as changed.
    CollectWrites();
    path_ = file;
    values_.clear();
    dirty_ = false;
    blocked_ = false;
    saveFailing_ = false;
    notice_.clear();
    RemoveStaleTemps(file);

    std::string text, why;
    switch (ReadPrefsFile(file, kMaxFileSize, text, why)) {
        case ReadStatus::Absent:
            WarnIfFolderReadOnly(file);
            return true;  // first run
        case ReadStatus::Unreadable:
            // Whatever the file holds, it was not read: writing over it could destroy progress.
            blocked_ = true;
            notice_ = kUnreadNotice;
            Log::Warning(
                "Preferences: cannot read {0} ({1}); starting from defaults and not saving this session",
                file.string(), why);
            return false;
        case ReadStatus::TooLarge:
            break;  // set aside below like any other damage
        case ReadStatus::Read:
            break;
    }

    // Only the too-large case gets here with `why` set, so it skips parsing and goes straight to
    // being moved aside.
    std::string error = why;
    if (error.empty()) {
        std::map<std::string, int32_t> parsed;
        if (Parse(text, parsed, error)) {
            values_ = std::move(parsed);
            WarnIfFolderReadOnly(file);
            return true;
        }
    }
    fs::path aside = MoveAside(file);
    if (aside.empty()) {
        // The damaged file still has its name, and a save would overwrite the only copy. Once it
        // has been moved aside, saving stays allowed and the next change starts a new file.
        blocked_ = true;
        notice_ = kUnreadNotice;
        Log::Warning(
            "Preferences: {0} is damaged ({1}) and could not be moved aside; starting from defaults and not "
            "saving this session",
            file.string(), error);
        return false;
    }
    notice_ = kDamagedNotice;
    Log::Warning("Preferences: {0} is damaged ({1}); kept as {2}, starting from defaults", file.string(),
                 error, aside.string());
    return false;
}

std::string PrefsStore::TakeNotice() {
    CollectWrites();
    return std::exchange(notice_, std::string());
}

bool PrefsStore::HasNotice() {
    // HasOutcomes() is a single atomic load, so polling takes no lock until a write has finished.
    if (writer_ && writer_->HasOutcomes()) CollectWrites();
    return !notice_.empty();
}

// Reports an unwritable folder at load time instead of at the first save. Setting saveFailing_
// also makes Save return false until a write succeeds and CollectWrites clears it. A folder that
// does not exist is not reported here.
void PrefsStore::WarnIfFolderReadOnly(const fs::path& file) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || ::access(dir.c_str(), W_OK) == 0) return;
    // Saves are still tried (the folder may become writable); the first failure stays quiet.
    saveFailing_ = true;
    notice_ = kSaveNotice;
    Log::Warning("Preferences: the folder {0} is read-only; progress will not be saved", dir.string());
}

bool PrefsStore::LoadFromDir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Not fatal: Load still runs and binds path_.
    if (ec) Log::Warning("Preferences: cannot create {0} ({1})", dir.string(), ec.message());
    return Load(dir / kFileName);
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    // try_emplace leaves an existing value alone, so one lookup serves both cases. Setting 5 over
    // 5 changes nothing, but a new key counts as a change even at 0, because HasKey now answers
    // differently.
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    dirty_ = true;
}

bool PrefsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void PrefsStore::DeleteAll() {
    // Tested before clear(), after which the map would always look empty.
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool PrefsStore::Save() {
    if (blocked_) return false;
    // Has to precede the dirty_ test: a write that failed since the last call sets dirty_ again,
    // and this call then retries it.
    CollectWrites();
    if (path_.empty() || !dirty_) {
        dirty_ = false;
        return true;
    }
    if (!writer_) writer_ = std::make_unique<PrefsWriter>();
    // Serialized on the caller's thread, so the writer works on its own text and never reads
    // values_ while game code changes it.
    writer_->Post(path_, Serialize(values_));
    // Cleared once the snapshot is queued, not once it is written; CollectWrites sets it again if
    // the write fails.
    dirty_ = false;
    return !saveFailing_;
}

bool PrefsStore::Flush() {
    // Save returns false for two reasons. Blocked saving ends here, but after an earlier failure a
    // snapshot may still have been queued, and its result is worth waiting for.
    if (!Save() && blocked_) return false;
    if (!writer_) return true;
    writer_->Drain();
    CollectWrites();
    // A failed last write made the changes pending again.
    return !dirty_;
}

void PrefsStore::CollectWrites() {
    if (!writer_ || !writer_->HasOutcomes()) return;
    bool lost = false;
    // Outcomes come oldest first and each snapshot holds the whole map, so the last one decides:
    // failure then success loses nothing, success then failure does.
    for (PrefsWriter::Outcome& o : writer_->TakeOutcomes()) {
        if (o.ok) {
            // Ends the run of failures, so that SaveFailed reports the next one again.
            saveFailing_ = false;
            lost = false;
        } else {
            SaveFailed(o.why);
            lost = true;
        }
    }
    // Unless a later snapshot made it, the next Save tries again even with nothing new.
    if (lost) dirty_ = true;
}

void PrefsStore::SaveFailed(const std::string& what) {
    // Every verdict saves; one report per run of failures is enough.
    if (saveFailing_) return;
    saveFailing_ = true;
    notice_ = kSaveNotice;
    Log::Error("Preferences: {0}", what);
}

fs::path DefaultDataDir() {
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative path is ignored, since the folder would then depend on the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            // HOME may be unset or empty, so the user database is asked next.
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        // PrefsSystem takes an empty path to mean an in-memory store.
        if (!home || !*home) return {};
        base = fs::path(home) / ".local" / "share";
    }
    fs::path dir = base / "velvet-rope";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Warning("Preferences: cannot create {0} ({1})", dir.string(), ec.message());
    return dir;
}

}  // namespace vr
