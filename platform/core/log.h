#pragma once
// The log: levels, "{0}" placeholders, booleans as "True"/"False", and a record for tests.
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vr {

enum class LogLevel : uint8_t { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogRecord {
    LogLevel level;
    std::string text;
};

namespace logdetail {
template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else {
        std::ostringstream os;
        os << v;
        return os.str();
    }
}
std::string Format(std::string_view fmt, const std::vector<std::string>& args);
}  // namespace logdetail

class Log {
public:
    // Lines at or above this level are printed to stderr.
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    static bool ParseLevel(std::string_view text, LogLevel& out);

    // Also write every line (info and above, whatever the print level) to `path`, replacing what it
    // held. False, with the reason in `error`, when the file cannot be opened; the console goes on.
    static bool OpenFile(const std::filesystem::path& path, std::string* error = nullptr);
    static void CloseFile();
    // Empty while no file is open.
    static const std::filesystem::path& FilePath();

    static void Write(LogLevel level, std::string text);

    template <class... A>
    static void Info(std::string_view fmt, const A&... a) {
        Write(LogLevel::Info, logdetail::Format(fmt, {logdetail::ToText(a)...}));
    }
    template <class... A>
    static void Warning(std::string_view fmt, const A&... a) {
        Write(LogLevel::Warning, logdetail::Format(fmt, {logdetail::ToText(a)...}));
    }
    template <class... A>
    static void Error(std::string_view fmt, const A&... a) {
        Write(LogLevel::Error, logdetail::Format(fmt, {logdetail::ToText(a)...}));
    }

    // Every line written since the last Clear (kept for tests and the smoke run).
    static const std::vector<LogRecord>& Records();
    static void Clear();
    static bool Contains(std::string_view text, LogLevel level = LogLevel::Info);
    static int Count(LogLevel atLeast);
};

}  // namespace vr
