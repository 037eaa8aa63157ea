/*
 * Parses the command line against one static table, which also produces the help text, so an
 * option and its help line stay together. Each row pairs a name with a function that checks the
 * value and writes one Options field through a member pointer. Parsing runs left to right and
 * stops at the first bad argument with a one-line error. Rules that involve several options are
 * tested after the last argument, so the order in which they were typed does not matter to them.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <type_traits>

namespace vr::app {
namespace {

// Applies a value (empty for flags) to the options; returns an error text or "".
using Apply = std::function<std::string(Options&, std::string_view)>;

// The views do not own their text; the table fills them from string literals, which last as long
// as the program.
struct OptionDef {
    std::string_view name;
    std::string_view valueName;  // empty: a flag that takes no value
    std::string_view help;
    Apply apply;
};

// The lambda can ignore its value because ParseOptions refuses "--help=x" before calling apply.
OptionDef Flag(std::string_view name, std::string_view help, bool Options::*field) {
    return {name, {}, help, [field](Options& o, std::string_view) {
                o.*field = true;
                return std::string();
            }};
}

// Succeeds only when the number takes up the whole text. For "12px" from_chars has already written
// 12 to `out` before the leftover "px" makes this fail, so callers parse into a local and copy it
// to the field afterwards.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The field is an optional so that "--seconds 0" differs from leaving the option out. The isfinite
// test is needed because from_chars reads "inf" and "nan" as valid doubles.
OptionDef Seconds(std::string_view name, std::string_view valueName, std::string_view help,
                  std::optional<double> Options::*field) {
    return {name, valueName, help, [field](Options& o, std::string_view v) {
                double s = 0;
                if (!ParseWhole(v, s) || !std::isfinite(s)) return std::string("expects a number of seconds");
                if (s < 0) return std::string("must not be negative");
                o.*field = s;
                return std::string();
            }};
}

template <class T>
OptionDef Count(std::string_view name, std::string_view valueName, std::string_view help, T Options::*field) {
    return {name, valueName, help, [field](Options& o, std::string_view v) {
                T n{};
                // from_chars on an unsigned type rejects a minus sign, so "-1" is malformed, not wrapped.
                bool bad = !ParseWhole(v, n);
                // A signed type does parse "-1", so it needs its own test; for an unsigned T the
                // comparison is not compiled at all.
                if constexpr (std::is_signed_v<T>) bad = bad || n < 0;
                if (bad) return std::string("expects a whole number of zero or more");
                o.*field = n;
                return std::string();
            }};
}

OptionDef Pixels(std::string_view name, std::string_view help, int Options::*field) {
    return {name, "PX", help, [field](Options& o, std::string_view v) {
                int n = 0;
                // Both limits are allowed. The order matters little for "abc", where n stays 0,
                // but "99999999999" overflows int and is caught by the failed parse.
                if (!ParseWhole(v, n) || n < 1 || n > 16384)
                    return std::string("expects a whole number of pixels from 1 to 16384");
                o.*field = n;
                return std::string();
            }};
}

OptionDef Text(std::string_view name, std::string_view valueName, std::string_view help,
               std::string Options::*field) {
    return {name, valueName, help, [field](Options& o, std::string_view v) {
                // These fields use the empty string for "not given", so "--script=" must be an
                // error or it would pass silently as no script.
                if (v.empty()) return std::string("expects a non-empty value");
                o.*field = std::string(v);
                return std::string();
            }};
}

OptionDef Level(std::string_view name, std::string_view help, LogLevel Options::*field) {
    return {name, "info|warning|error|off", help, [field](Options& o, std::string_view v) {
                if (!Log::ParseLevel(v, o.*field))
                    return std::string("expects one of info, warning, error, off");
                return std::string();
            }};
}

// Adding an option is one line here (and a field in Options).
const std::vector<OptionDef>& Table() {
    // Built on the first call and kept until exit, so the pointers that FindOption returns stay
    // valid. The row order is also the order of the help text.
    static const std::vector<OptionDef> table = {
        Flag("--help", "show this help and exit", &Options::help),
        Flag("--version", "print the version and exit", &Options::version),
        Flag("--headless", "run without a window or audio device", &Options::headless),
        Seconds("--seconds", "S", "simulate S seconds of game time, then quit", &Options::seconds),
        Count("--scene", "N", "start at the scene with build index N (default 0)", &Options::scene),
        Count("--seed", "N", "seed of the game's random generator (default 1)", &Options::seed),
        Text("--data-dir", "DIR", "where the preference file lives (default $XDG_DATA_HOME/velvet-rope)",
             &Options::dataDir),
        Level("--log-level", "print log lines at this level and above (default warning)", &Options::logLevel),
        Text("--autoplay", "MODE",
             "play by script: 'verdicts' approves and rejects in turn; 'tools' picks, uses and throws every "
             "tool, punches and stamps like a player",
             &Options::autoplay),
        Pixels("--width", "window width (default 1280)", &Options::width),
        Pixels("--height", "window height (default 720)", &Options::height),
        Flag("--fullscreen", "start in fullscreen (F11 or Alt+Enter toggles)", &Options::fullscreen),
        Flag("--no-vsync", "do not wait for the display between frames", &Options::noVsync),
        Text("--screenshot", "FILE", "save the frame at game time --at as a PNG, then quit",
             &Options::screenshot),
        Seconds("--at", "S", "game time of the --screenshot", &Options::at),
        Text("--script", "FILE", "play timed input from FILE (\"1.5 key W down\" per line)",
             &Options::script),
        Count("--bench-frames", "N", "draw N frames as fast as possible, print their timings, quit",
              &Options::benchFrames),
        Flag("--bench-phases",
             "with --bench-frames: finish each phase before the next and print where time goes",
             &Options::benchPhases),
        Seconds("--bench-at", "S", "with --bench-frames: reach game time S untimed, then time the frames",
                &Options::benchAt),
    };
    return table;
}

// The match is exact: "--head" is not taken as short for "--headless" and gives nullptr.
const OptionDef* FindOption(std::string_view name) {
    for (const auto& def : Table())
        if (def.name == name) return &def;
    return nullptr;
}

// Appends instead of chaining operator+ (g++ 12 raises a false -Wrestrict on "literal" + string).
template <class... P>
std::string Cat(const P&... parts) {
    // Each part must convert to string_view, so a number has to be turned into text first. The
    // fold appends the parts from left to right.
    std::string s;
    (s.append(std::string_view(parts)), ...);
    return s;
}

// The result is never empty, which matters because an empty error means success to
// ParseResult::ok().
std::string Fail(std::string_view what) {
    return Cat("velvetrope: ", what, " (try --help)");
}

std::string Quoted(std::string_view s) {
    return Cat("'", s, "'");
}

// The error_code overload does not throw: a path that is missing or cannot be examined counts as
// not being a folder.
bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string_view>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Turns away plain words, single-dash options and a bare "--". substr shortens its count
        // to fit, so an empty argument also ends up here.
        if (arg.substr(0, 2) != "--" || arg.size() == 2) {
            result.error = Fail(Cat("unexpected argument ", Quoted(arg)));
            return result;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Only the first '=' splits, so "--script=a=b" has the value "a=b". "--script=" has a
        // value that is present but empty, which is not the same as having none.
        if (size_t eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const OptionDef* def = FindOption(name);
        if (!def) {
            result.error = Fail(Cat("unknown option ", Quoted(name)));
            return result;
        }
        if (def->valueName.empty()) {
            if (value) {
                result.error = Fail(Cat("option ", Quoted(name), " takes no value"));
                return result;
            }
        } else if (!value) {
            // A following "--x" is the next option, not this one's value; "-1" is a (bad) value.
            if (i + 1 >= args.size() || args[i + 1].substr(0, 2) == "--") {
                result.error = Fail(Cat("option ", Quoted(name), " needs a value ", def->valueName));
                return result;
            }
            // Moving i forward consumes the value; otherwise the next pass would read the "5" of
            // "--seconds 5" as an argument of its own.
            value = args[++i];
        }
        std::string problem = def->apply(result.options, value.value_or(std::string_view()));
        if (!problem.empty()) {
            // Dereferencing value is valid here: a flag's apply returns no problem, and each other
            // option has had its value set above.
            result.error = Fail(Cat("option ", Quoted(name), " ", problem, ", got ", Quoted(*value)));
            return result;
        }
    }
    // Options that only mean something together.
    const Options& o = result.options;
    // The first rule that matches gives the only message. With "--headless --screenshot a.png" and
    // no --at, the missing --at is reported, not the missing window.
    if (!o.screenshot.empty() && !o.at)
        result.error = Fail("option '--screenshot' needs '--at S'");
    else if (o.at && o.screenshot.empty())
        result.error = Fail("option '--at' needs '--screenshot FILE'");
    else if (o.benchPhases && o.benchFrames == 0)
        result.error = Fail("option '--bench-phases' needs '--bench-frames N'");
    else if (!o.autoplay.empty() && !o.headless)
        result.error =
            Fail("option '--autoplay' needs '--headless' (a window is played by you or by --script)");
    else if (o.headless && !o.script.empty())
        result.error = Fail("option '--script' plays input into a window; it does nothing with '--headless'");
    else if (o.headless && !o.screenshot.empty())
        result.error = Fail("option '--screenshot' needs a window; it does nothing with '--headless'");
    else if (!o.script.empty() && IsDirectory(o.script))
        result.error = Fail(Cat("option '--script' expects a file, got the folder ", Quoted(o.script)));
    else if (o.benchAt && o.benchFrames == 0)
        result.error = Fail("option '--bench-at' needs '--bench-frames N'");
    return result;
}

ParseResult ParseOptions(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // Index 0 is the program name. The views point into argv, but text options are copied into
    // strings, so the parsed Options do not depend on argv.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

std::string UsageText() {
    std::ostringstream os;
    os << "Usage: velvetrope [options]\n"
          "Velvet Rope: you guard the door of a night club.\n\n"
          "Options:\n";
    for (const auto& def : Table()) {
        std::string left = Cat("  ", def.name);
        if (!def.valueName.empty()) left += Cat(" ", def.valueName);
        // Pads the left part to 38 columns so the help texts line up: "  --scene N" has 11
        // characters and gains 27 spaces. A part of 38 or more gets two spaces instead, so it
        // never touches its help text.
        if (left.size() < 38)
            left.resize(38, ' ');
        else
            left += "  ";
        os << left << def.help << "\n";
    }
    return os.str();
}

}  // namespace vr::app
