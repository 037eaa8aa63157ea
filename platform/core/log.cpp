#include "platform/core/log.h"

#include <cstdio>

namespace vr {

namespace {
LogLevel g_print = LogLevel::Warning;
std::vector<LogRecord>& Store() {
    static std::vector<LogRecord> records;
    return records;
}
constexpr size_t kMaxRecords = 20000;
}  // namespace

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

void Log::SetPrintLevel(LogLevel level) { g_print = level; }
LogLevel Log::PrintLevel() { return g_print; }

bool Log::ParseLevel(std::string_view t, LogLevel& out) {
    if (t == "info") out = LogLevel::Info;
    else if (t == "warning") out = LogLevel::Warning;
    else if (t == "error") out = LogLevel::Error;
    else if (t == "off") out = LogLevel::Off;
    else return false;
    return true;
}

void Log::Write(LogLevel level, std::string text) {
    if (level >= g_print && g_print != LogLevel::Off) {
        static const char* names[] = {"info", "warning", "error"};
        std::fprintf(stderr, "[%s] %s\n", names[static_cast<int>(level)], text.c_str());
    }
    auto& s = Store();
    if (s.size() >= kMaxRecords) s.erase(s.begin(), s.begin() + kMaxRecords / 2);
    s.push_back({level, std::move(text)});
}

const std::vector<LogRecord>& Log::Records() { return Store(); }
void Log::Clear() { Store().clear(); }

bool Log::Contains(std::string_view text, LogLevel level) {
    for (auto& r : Store())
        if (r.level == level && r.text == text) return true;
    return false;
}

int Log::Count(LogLevel atLeast) {
    int n = 0;
    for (auto& r : Store())
        if (r.level >= atLeast) ++n;
    return n;
}

}  // namespace vr
