/*
 * Saves rendered samples to one file per key and reads them back when the file matches. Store
 * writes a magic tag, the length and text of the build plus key, the rate, the sample count and
 * the samples; Load reads the same fields in that order, so the two must change together. FileFor
 * names the file for both. An empty folder_ is the off switch that Load and Store test first.
 */
#include "platform/audio/clip_disk_cache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vr {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'V', 'R', 'C', 'L', 'I', 'P', '1', '\n'};
// A key or clip this large is not something this game renders: the file is damaged.
constexpr uint32_t kMaxKeyBytes = 1u << 20;
// Caps the samples at 512 MiB, so the size sums in Load cannot overflow and a damaged count is
// refused before memory is taken for it.
constexpr uint64_t kMaxSamples = 1ull << 28;

uint64_t Fnv1a(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Copies the machine's own bytes, so the type read must have the width of the type written.
template <typename T>
bool ReadValue(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

template <typename T>
void WriteValue(std::ostream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

}  // namespace

ClipDiskCache::ClipDiskCache(fs::path folder, std::string build)
    : folder_(std::move(folder)), build_(std::move(build)) {
    // Without knowing which build rendered a file, a file could hold another build's samples.
    if (build_.empty()) folder_.clear();
}

fs::path ClipDiskCache::FileFor(const std::string& key) const {
    char name[32];
    // Named by the recipe alone: a new build's clip replaces the old build's file instead of adding
    // one more to the folder on every rebuild.
    std::snprintf(name, sizeof name, "%016llx.clip", static_cast<unsigned long long>(Fnv1a(key)));
    return folder_ / name;
}

bool ClipDiskCache::Load(const std::string& key, AudioClip& clip) const {
    if (!enabled()) return false;
    std::ifstream in(FileFor(key), std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    in.seekg(0);
    char magic[sizeof kMagic];
    uint32_t keyBytes = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    if (!ReadValue(in, keyBytes) || keyBytes > kMaxKeyBytes) return false;
    // Two keys may share a file name; only the one it was rendered from may use it.
    const std::string expected = Tagged(key);
    if (keyBytes != expected.size()) return false;
    std::string stored(keyBytes, '\0');
    if (!in.read(stored.data(), keyBytes) || stored != expected) return false;
    int32_t rate = 0;
    uint64_t count = 0;
    if (!ReadValue(in, rate) || !ReadValue(in, count) || rate <= 0 || count > kMaxSamples) return false;
    // A 100 byte tagged key makes a header of 8 + 4 + 100 + 4 + 8 = 124 bytes, so 1000 samples
    // need a file of exactly 2124.
    const std::streamoff header =
        static_cast<std::streamoff>(sizeof kMagic + sizeof keyBytes + keyBytes + sizeof rate + sizeof count);
    // Cut short or grown: not the file that was written.
    if (size != header + static_cast<std::streamoff>(count * sizeof(int16_t))) return false;
    std::vector<int16_t> pcm(static_cast<size_t>(count));
    if (count && !in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(count * 2)))
        return false;
    // The clip is first touched here, so a miss at an earlier check leaves the caller's clip as it
    // was.
    clip.pcm = std::move(pcm);
    clip.sampleRate = rate;
    return true;
}

bool ClipDiskCache::Store(const std::string& key, const AudioClip& clip) const {
    if (!enabled()) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path target = FileFor(key);
    fs::path aside = target;
    // The process id keeps two running copies of the game from writing to the same temporary file.
    aside += ".tmp" + std::to_string(::getpid());
    const std::string tagged = Tagged(key);
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(kMagic, sizeof kMagic);
        WriteValue(out, static_cast<uint32_t>(tagged.size()));
        out.write(tagged.data(), static_cast<std::streamsize>(tagged.size()));
        WriteValue(out, static_cast<int32_t>(clip.sampleRate));
        WriteValue(out, static_cast<uint64_t>(clip.pcm.size()));
        out.write(reinterpret_cast<const char*>(clip.pcm.data()),
                  static_cast<std::streamsize>(clip.pcm.size() * sizeof(int16_t)));
        // Flushing shows a late write error, such as a full disk, before the rename could put a
        // damaged file in place.
        if (!out.flush()) {
            out.close();
            fs::remove(aside, ec);
            return false;
        }
    }
    fs::rename(aside, target, ec);
    if (ec) {
        fs::remove(aside, ec);
        return false;
    }
    return true;
}

fs::path ClipDiskCache::DefaultFolder(const char* xdgCacheHome, const char* home) {
    // A relative path would depend on the working directory, so it is passed over for the home
    // folder.
    if (xdgCacheHome && *xdgCacheHome && fs::path(xdgCacheHome).is_absolute())
        return fs::path(xdgCacheHome) / "velvet-rope" / "clips";
    if (home && *home) return fs::path(home) / ".cache" / "velvet-rope" / "clips";
    return {};
}

std::string ClipDiskCache::BuildStamp() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Given to the constructor, an empty stamp switches the cache off.
    if (ec) return {};
    const auto size = fs::file_size(exe, ec);
    if (ec) return {};
    const auto when = fs::last_write_time(exe, ec);
    if (ec) return {};
    return exe.string() + " " + std::to_string(size) + " " + std::to_string(when.time_since_epoch().count());
}

}  // namespace vr
