/*
 * Formats log text and sends each record to up to three places. Write prints to stderr if the
 * level reaches g_print, writes to the open file whatever the level, and adds to a store in
 * memory. Records, Contains and Count read that store, so the print level does not affect them.
 * The sink, the store and the print level are shared by the whole process.
 */
#include "platform/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vr {

namespace {
LogLevel g_print = LogLevel::Warning;

// The file sink; closed at exit by the C library, which also flushes it.
struct LogFile {
    std::FILE* file = nullptr;
    std::filesystem::path path;
};
// A local static is built on first use, so a log call from another file's static initialiser finds
// it ready. Store works the same way.
LogFile& Sink() {
    static LogFile sink;
    return sink;
}
std::vector<LogRecord>& Store() {
    static std::vector<LogRecord> records;
    return records;
}
constexpr size_t kMaxRecords = 20000;
}  // namespace

// Replaces {n} with args[n], counting from 0: "{1}-{0}" with a and b gives "b-a". Braces that are
// empty, hold anything but digits or name an argument that was not passed are copied as they
// stand. Inserted text is not scanned again.
std::string logdetail::Format(std::string_view fmt, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(fmt.size());
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '{') {
            size_t close = fmt.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                bool digits = true;
                size_t idx = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (fmt[k] < '0' || fmt[k] > '9') {
                        digits = false;
                        break;
                    }
                    idx = idx * 10 + static_cast<size_t>(fmt[k] - '0');
                }
                if (digits && idx < args.size()) {
                    out += args[idx];
                    // Leaves i on the closing brace, and the loop's ++i steps past it.
                    i = close;
                    continue;
                }
            }
        }
        out += fmt[i];
    }
    // With no placeholders, extra arguments are appended, as a concatenating log call would.
    if (fmt.find('{') == std::string_view::npos)
        for (auto& a : args) out += a;
    return out;
}

void Log::SetPrintLevel(LogLevel level) {
    g_print = level;
}
LogLevel Log::PrintLevel() {
    return g_print;
}

// Takes exact lower-case names only, and leaves out untouched when it returns false.
bool Log::ParseLevel(std::string_view t, LogLevel& out) {
    if (t == "info")
        out = LogLevel::Info;
    else if (t == "warning")
        out = LogLevel::Warning;
    else if (t == "error")
        out = LogLevel::Error;
    else if (t == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

bool Log::OpenFile(const std::filesystem::path& path, std::string* error) {
    // The old file is closed first, so a failed open leaves no file sink at all. Mode "w" empties
    // a file that already exists.
    CloseFile();
    // "e": close-on-exec, so a program the game starts does not inherit the file.
    std::FILE* f = std::fopen(path.c_str(), "we");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    Sink() = {f, path};
    return true;
}

void Log::CloseFile() {
    LogFile& sink = Sink();
    if (sink.file) std::fclose(sink.file);
    // The null handle stops Write from using the closed file and makes a second CloseFile
    // harmless.
    sink = {};
}

const std::filesystem::path& Log::FilePath() {
    return Sink().path;
}

void Log::Write(LogLevel level, std::string text) {
    static const char* names[] = {"info", "warning", "error"};
    // A level beyond the table takes the last name instead of reading past the array.
    const char* name = names[static_cast<int>(level) < 3 ? static_cast<int>(level) : 2];
    // Off needs its own test, as a record written at level Off would otherwise pass the
    // comparison.
    if (level >= g_print && g_print != LogLevel::Off) std::fprintf(stderr, "[%s] %s\n", name, text.c_str());
    if (std::FILE* f = Sink().file) {
        std::fprintf(f, "[%s] %s\n", name, text.c_str());
        // Flushed per line: the file is for bug reports, so it must survive a crash.
        std::fflush(f);
    }
    auto& s = Store();
    // At 20000 records the oldest 10000 go at once, so the cost of moving the rest is paid once in
    // 10000 writes and not at each one.
    if (s.size() >= kMaxRecords) s.erase(s.begin(), s.begin() + kMaxRecords / 2);
    s.push_back({level, std::move(text)});
}

const std::vector<LogRecord>& Log::Records() {
    return Store();
}
void Log::Clear() {
    Store().clear();
}

// Compares the whole text and the exact level; a part of a message does not match.
bool Log::Contains(std::string_view text, LogLevel level) {
    for (auto& r : Store())
        if (r.level == level && r.text == text) return true;
    return false;
}

// Counts what the store still holds, so the result can drop after Write discards old records.
int Log::Count(LogLevel atLeast) {
    int n = 0;
    for (auto& r : Store())
        if (r.level >= atLeast) ++n;
    return n;
}

}  // namespace vr
