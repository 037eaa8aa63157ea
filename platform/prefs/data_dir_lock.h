#pragma once
// One game per data folder: two copies saving into the same prefs.json would each replace the
// other's progress. An advisory lock on the folder, held while this object lives (the kernel drops
// it when the process dies, so a crash never leaves the folder locked).
#include <filesystem>
#include <string>

namespace vr {

class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // False with a one-line reason in `error` when another process holds the folder (or it cannot
    // be opened). The lock is taken on the folder itself, so nothing is created in it.
    bool Acquire(const std::filesystem::path& dir, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vr
