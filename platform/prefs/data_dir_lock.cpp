#include "platform/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vr {

DataDirLock::~DataDirLock() {
    Release();
}

bool DataDirLock::Acquire(const std::filesystem::path& dir, std::string& error) {
    Release();
    // The folder itself carries the lock: no file to create, so a read-only folder locks the same way.
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot lock the data folder " + dir.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK
                    ? "another copy of the game is already using the data folder " + dir.string()
                    : "cannot lock the data folder " + dir.string() + " (" + std::strerror(why) + ")";
        return false;
    }
    fd_ = fd;
    return true;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

}  // namespace vr
