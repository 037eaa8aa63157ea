/*
 * Saves a file by open, write, fsync, close and rename, where the rename happens only if all
 * before it worked. A failure after the open deletes the temp file and hands the system's error
 * text to the caller.
 */
#include "platform/prefs/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace vr {

namespace fs = std::filesystem;

namespace {

bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        // One write may take only part of the data: if 4 of 10 bytes go out, the loop continues
        // with the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

}  // namespace

std::string AtomicTempPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ReplaceFileAtomically(const fs::path& file, const std::string& text, std::string& why) {
    // Writers on several threads (or a second store in the same process) never share a temp name.
    static std::atomic<unsigned> counter{0};
    // The temp file sits in the target's own folder because rename cannot cross file systems.
    const fs::path temp = file.parent_path() / (AtomicTempPrefix(file) + std::to_string(::getpid()) + "-" +
                                                std::to_string(++counter));

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot write " + temp.string() + " (" + ErrnoText() + ")";
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // The error text is taken now because close and unlink below may overwrite errno.
    std::string error = ok ? "" : ErrnoText();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = ErrnoText();
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        why = "cannot save " + file.string() + " (" + error + ")";
        return false;
    }
    // The new file is already in place here, so a failed folder sync does not turn the result into
    // false.
    SyncDirectory(file.parent_path());
    return true;
}

}  // namespace vr
