/*
 * Turns script text into timed commands, all or nothing. Each line loses its comment, is split
 * into words and checked as one command, and the first problem ends parsing with an error that
 * names the file and line. Loading from disk only reads the text and hands it to the same parser,
 * so both ways in obey the same rules.
 */
#include "app/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/input/input_state.h"

namespace vr::app {
namespace {

template <class T>
bool Number(const std::string& text, T& out) {
    // The number must fill the whole word, so "1.5s" fails. from_chars accepts "inf" and "nan" for
    // floating types, hence the isfinite test.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(static_cast<double>(out));
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Parses one non-empty line; returns the problem or "".
std::string ParseLine(const std::vector<std::string>& w, ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    // w[0] exists because ParseScript skips lines without words.
    if (!Number(w[0], c.time)) return "expected a time in seconds, got '" + w[0] + "'";
    if (c.time < 0) return "time must not be negative";
    if (w.size() < 2) return "expected a command after the time (key, mouse, click, tap)";
    const std::string& verb = w[1];
    // Demands exactly two words from index `at` to the end: a click passes 2, so the line must
    // hold 4 words, time and verb included.
    auto xy = [&](size_t at, const char* what) -> std::string {
        if (w.size() != at + 2) return std::string("expected ") + what;
        if (!Number(w[at], c.x) || !Number(w[at + 1], c.y)) return std::string("expected ") + what;
        return "";
    };
    if (verb == "key") {
        if (w.size() != 4) return "expected 'key NAME down|up|press'";
        c.key = w[2];
        // Unknown names must stop here, because ScriptPlayer looks the name up again without
        // checking the result.
        if (InputState::KeyFromName(c.key) == kNoKey) return "unknown key '" + c.key + "'";
        if (w[3] == "down")
            c.kind = K::KeyDown;
        else if (w[3] == "up")
            c.kind = K::KeyUp;
        else if (w[3] == "press")
            c.kind = K::KeyPress;
        else
            return "expected down, up or press after the key, got '" + w[3] + "'";
        return "";
    }
    if (verb == "mouse") {
        if (w.size() < 3 || w[2] != "move") return "expected 'mouse move DX DY'";
        c.kind = K::MouseMove;
        return xy(3, "'mouse move DX DY' with two numbers");
    }
    if (verb == "click") {
        c.kind = K::Click;
        std::string e = xy(2, "'click X Y' with two pixel numbers");
        // The range is tested only after both numbers parsed, so a malformed word gets the format
        // message instead.
        if (e.empty() && (c.x < 0 || c.y < 0)) return "click position must not be negative";
        return e;
    }
    if (verb == "tap") {
        c.kind = K::Tap;
        std::string e = xy(2, "'tap X Y' with two fractions of the window");
        if (e.empty() && (c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1))
            return "tap position must be within 0..1";
        return e;
    }
    return "unknown command '" + verb + "'";
}

}  // namespace

ScriptParse ParseScript(const std::string& text, const std::string& fileName) {
    ScriptParse out;
    std::istringstream in(text);
    std::string line;
    double last = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // The cut comes before the split, so '#' works even inside a word: "2 key W up#x" reads as
        // "2 key W up".
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        ScriptCommand c;
        c.line = number;
        std::string problem = ParseLine(words, c);
        // Equal times pass and keep their order in the file. ScriptPlayer depends on sorted times,
        // since it stops at the first command that is not due.
        if (problem.empty() && c.time < last) {
            std::ostringstream msg;
            msg << "time " << c.time << " is before the previous command's " << last;
            problem = msg.str();
        }
        if (!problem.empty()) {
            // Only the offending line counts: a script either runs whole or not at all.
            out.commands.clear();
            out.error = fileName + ":" + std::to_string(number) + ": " + problem;
            return out;
        }
        last = c.time;
        out.commands.push_back(c);
    }
    return out;
}

ScriptParse LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ScriptParse out;
        out.error = path + ": cannot read the script";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), path);
}

}  // namespace vr::app
