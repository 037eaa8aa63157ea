#pragma once
// Opens an outside link in the user's browser: https only, started without a shell.
#include <functional>
#include <string>
#include <vector>

namespace vr {

class UrlOpener {
public:
    // True when the link was handed to the browser.
    static bool Open(const std::string& url);
    // The check alone: https, a host, no blanks or control characters.
    static bool IsSafe(const std::string& url);
    // Tests replace the launcher to see what would be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace vr
