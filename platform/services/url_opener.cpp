/*
 * Checks a link and hands it to xdg-open in a process of its own, without waiting for it to
 * finish. Open runs IsSafe first, then the current launcher, which is SpawnDetached until
 * SetLauncher replaces it. Started process ids stay in one static list, so each launch can collect
 * the children that have ended since.
 */
#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/log.h"

extern char** environ;

namespace vr {

namespace {
std::vector<pid_t>& Children() {
    static std::vector<pid_t> pids;
    return pids;
}

bool SpawnDetached(const std::vector<std::string>& args) {
    // Reap browsers started earlier that have exited, so none lingers as a zombie.
    auto& kids = Children();
    // waitpid gives 0 while a child still runs; its pid or an error drops the entry. i stays put
    // after an erase, because the next entry has moved into its place.
    for (size_t i = 0; i < kids.size();)
        if (waitpid(kids[i], nullptr, WNOHANG) != 0)
            kids.erase(kids.begin() + static_cast<long>(i));
        else
            ++i;
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The list must end in a null pointer. Its other pointers borrow from args, which outlives the
    // spawn call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp: no shell, so nothing in the link is ever interpreted as a command.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    kids.push_back(pid);
    return true;
}

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher = SpawnDetached;
    return launcher;
}
}  // namespace

void UrlOpener::SetLauncher(Launcher launcher) {
    // An empty launcher brings SpawnDetached back, so Open always has something to call.
    CurrentLauncher() = launcher ? std::move(launcher) : SpawnDetached;
}

bool UrlOpener::IsSafe(const std::string& url) {
    const std::string scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\\' || c == '`') return false;
    // A host must follow the scheme.
    char first = url[scheme.size()];
    return first != '/' && first != '?' && first != '#';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsSafe(url)) {
        Log::Warning("Refused to open link: only plain https links are opened");
        return false;
    }
    bool ok = CurrentLauncher()({"xdg-open", url});
    if (!ok) Log::Warning("Could not start the browser for {0}", url);
    return ok;
}

}  // namespace vr
