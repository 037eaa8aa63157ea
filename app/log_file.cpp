/*
 * Works out where the log goes and opens it there. An empty path carries "no usable folder" from
 * the lookup to the opening step, which answers with a warning and false.
 */
#include "app/log_file.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace vr::app {

namespace fs = std::filesystem;

fs::path LogFilePath(const char* xdgStateHome, const char* home) {
    fs::path base;
    // A relative value is ignored, not resolved against the current directory, and HOME decides
    // instead.
    if (xdgStateHome && *xdgStateHome && fs::path(xdgStateHome).is_absolute())
        base = xdgStateHome;
    else if (home && *home)
        base = fs::path(home) / ".local" / "state";
    else
        return {};
    return base / "velvet-rope" / "velvetrope.log";
}

fs::path DefaultLogFilePath() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return LogFilePath(std::getenv("XDG_STATE_HOME"), home);
}

bool StartLogFile(const fs::path& path) {
    if (path.empty()) {
        Log::Warning("No home directory: the log is not saved to a file");
        return false;
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::string why;
    if (!ec && Log::OpenFile(path, &why)) return true;
    // If ec is set, OpenFile was not tried and `why` is still empty.
    Log::Warning("Cannot write the log file {0} ({1})", path.string(), ec ? ec.message() : why);
    return false;
}

}  // namespace vr::app
