// Runs the real executable, as a player or a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/data_dir_lock.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// An exitCode of -1 means the program never started, since a real exit status lies within 0 to
// 255.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, just like an empty one, so a check for
// missing output cannot tell the two apart.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Gives each test a fresh temporary folder and a way to run the executable in it. Data, log and
// captured output all live in that folder, so tests share no files, while several runs within one
// test see what the earlier ones left.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VR_BINARY");
        ASSERT_NE(bin, nullptr) << "VR_BINARY must name the velvetrope executable";
        binary_ = bin;
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vr-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // TearDown runs even when SetUp failed, and then dir_ may still be empty.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The child's log file goes to stateHome (by default one inside the test's folder, never the
    // real ~/.local/state).
    RunResult Run(std::vector<std::string> args, std::string stateHome = {}) {
        RunResult result;
        if (stateHome.empty()) stateHome = StateHome().string();
        std::vector<std::string> env = {"XDG_STATE_HOME=" + stateHome};
        // Drops an inherited XDG_STATE_HOME, so the child does not get two entries for the same
        // name. The prefix is 15 characters long, counting the equals sign.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 15) != "XDG_STATE_HOME=") env.emplace_back(*e);
        std::vector<char*> envp;
        // The pointers are taken only once env is complete, because growing the vector could move
        // the strings.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outPath = (dir_ / "stdout").string(), errPath = (dir_ / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files, so the child cannot block on a full pipe while the test waits for
        // it. Truncating them means each run reads back only its own output.
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        args.insert(args.begin(), binary_);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, binary_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns its error code directly. ADD_FAILURE is used because gtest's fatal
        // assertions need a function returning void.
        if (rc != 0) {
            ADD_FAILURE() << "could not start " << binary_;
            return result;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child killed by a signal is reported the way shells do it: signal 11 becomes 139,
        // which no test here expects.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadAll(outPath);
        result.err = ReadAll(errPath);
        return result;
    }

    std::string DataDir() const { return (dir_ / "data").string(); }
    fs::path StateHome() const { return dir_ / "state"; }
    // Must match the path the executable builds under XDG_STATE_HOME; otherwise ReadAll returns
    // nothing and the log checks fail.
    fs::path LogFile() const { return StateHome() / "velvet-rope" / "velvetrope.log"; }

    std::string binary_;
    fs::path dir_;
};

// The expected count follows from 60 steps per second of game time: 5 s gives 300 frames.
TEST_F(Cli, HeadlessRunSimulatesTheAskedGameTimeAndExitsCleanly) {
    // At the default level nothing but the summary: no log line on either stream.
    RunResult r = Run({"--headless", "--seconds", "5", "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ran 300 frames, 5.00 s of game time\n");
    EXPECT_EQ(r.err, "");
}

// A minute at the door with verdicts given: the customer manager's developer lines are logged at info.
const std::vector<std::string> kBusyDoor = {"--headless", "--scene",    "2",       "--seconds",
                                            "60",         "--autoplay", "verdicts"};
// Ends with the newline, so a match has to reach the end of the log line.
const std::string kDeveloperLine = "[info] SetOld2ndTo1stCustomer Called : False\n";

TEST_F(Cli, DefaultLevelKeepsTheConsoleQuietAndTheLogFileComplete) {
    std::vector<std::string> args = kBusyDoor;
    args.insert(args.end(), {"--data-dir", DataDir()});
    RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // rfind with position 0 can match only at the start, which makes it a starts-with test; output
    // after the summary is allowed.
    EXPECT_EQ(r.out.rfind("ran 3600 frames, 60.00 s of game time\n", 0), 0u) << r.out;
    // Log lines open with a bracketed level, so a stream without any bracket holds none of them.
    EXPECT_EQ(r.out.find('['), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(ReadAll(LogFile()).find(kDeveloperLine), std::string::npos);
}

TEST_F(Cli, InfoLevelPrintsWhatTheLogFileHoldsAndEachRunReplacesIt) {
    std::vector<std::string> args = kBusyDoor;
    args.insert(args.end(), {"--data-dir", DataDir(), "--log-level", "info"});
    // Both runs share the state folder, so the second one meets the log left by the first.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(kDeveloperLine), std::string::npos) << r.err;
        // The same seed logs the same lines; an appended file would hold them twice after run 2.
        EXPECT_EQ(ReadAll(LogFile()), r.err);
    }
}

TEST_F(Cli, AnUnwritableLogFolderIsOneWarningAndTheRunGoesOn) {
    // No folder can be created beneath a regular file, so opening the log fails whatever user runs
    // the test.
    std::ofstream(dir_ / "blocker") << "";  // a file where the state folder should be
    RunResult r = Run({"--headless", "--seconds", "1", "--data-dir", DataDir()}, (dir_ / "blocker").string());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ran 60 frames, 1.00 s of game time\n");
    EXPECT_EQ(r.err.rfind("[warning] Cannot write the log file ", 0), 0u) << r.err;
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Zero is a valid length, not an error or a request to run without limit. This also covers the
// form that joins option and value with an equals sign.
TEST_F(Cli, ZeroSecondsRunsNoFrames) {
    RunResult r = Run({"--headless", "--seconds=0", "--data-dir", DataDir()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ran 0 frames, 0.00 s of game time\n");
}

TEST_F(Cli, WithoutHeadlessOpensTheWindowAndStopsAtTheGivenTime) {
    // With no display the window falls back to SDL's offscreen driver, so this runs anywhere.
    RunResult r = Run({"--seconds", "0.5", "--data-dir", DataDir(), "--log-level", "off"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ran 30 frames, 0.50 s of game time\n");
}

TEST_F(Cli, BadArgumentsExitWithCodeTwoAndOneLineOnStderr) {
    // Each case breaks a different rule: an unknown option, a negative time, a missing value and
    // an unknown level name.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "--seconds", "-1"},
        {"--headless", "--seconds"},
        {"--log-level", "loud"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        // Needed before the one-line check: on an empty string find gives npos, and size() - 1
        // wraps round to the same value, so that check would pass.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("velvetrope: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(Run({"--bogus"}).err, "velvetrope: unknown option '--bogus' (try --help)\n");
}

TEST_F(Cli, OptionsThatDoNothingInTheChosenModeExitWithCodeTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--autoplay", "verdicts", "--seconds", "1"},
        {"--headless", "--script", "tools/scripts/headphones_approve.txt", "--seconds", "1"},
        {"--headless", "--screenshot", "a.png", "--at", "1"},
        {"--script", "/tmp", "--seconds", "1"},
    };
    for (const auto& args : cases) {
        // The second argument labels the case, as the first one is the same in two of them.
        SCOPED_TRACE(args[1]);
        std::vector<std::string> withData = args;
        // Should a case be accepted by mistake, the run still keeps its data inside the test's
        // folder.
        withData.insert(withData.end(), {"--data-dir", DataDir()});
        RunResult r = Run(withData);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("velvetrope: option '", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST_F(Cli, ASecondCopyOnTheSameDataFolderIsRefusedAndTouchesNothing) {
    fs::create_directories(DataDir());
    const std::string saved = R"({"format":"velvet-rope-prefs","version":1,"ints":{"PlayerCurrency":35}})";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // child starts.
    std::ofstream(fs::path(DataDir()) / "prefs.json") << saved;
    vr::DataDirLock first;  // this test stands in for the copy already playing
    std::string error;
    ASSERT_TRUE(first.Acquire(DataDir(), error)) << error;
    RunResult r = Run(
        {"--headless", "--scene", "2", "--seconds", "30", "--autoplay", "verdicts", "--data-dir", DataDir()});
    // A refused data folder exits with 1, apart from the 2 used for bad arguments.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "velvetrope: another copy of the game is already using the data folder " + DataDir() + "\n");
    EXPECT_EQ(ReadAll(fs::path(DataDir()) / "prefs.json"), saved);

    // The same folder works once the lock is released, which shows that the lock alone caused the
    // refusal.
    first.Release();
    RunResult after = Run({"--headless", "--seconds", "1", "--data-dir", DataDir()});
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

// Files in the player's place that are not a readable save: one line, the file kept as it was.
TEST_F(Cli, AnUnusablePreferenceFileIsOneWarningAndIsKept) {
    // make plants the unusable file at the path it is given, and warning is a fragment that the
    // single line on stderr must contain.
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* warning;
    };
    // The first two would hang a program that simply read them: opening a fifo for reading waits
    // for a writer, and /dev/zero never ends.
    const std::vector<Case> cases = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "(not a regular file)"},
        {"devzero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "(not a regular file)"},
        {"huge-number",
         [](const fs::path& p) {
             // Well-formed JSON, but 9e999 is beyond the largest double, about 1.8e308, so the
             // failure comes from the number and not the syntax.
             std::ofstream(p) << R"({"format":"velvet-rope-prefs","version":1,"ints":{"A":9e999}})";
         },
         "number overflow parsing '9e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has its own folder, so one planted file cannot get in the way of the next.
        const fs::path data = dir_ / c.label;
        fs::create_directories(data);
        c.make(data / "prefs.json");
        RunResult r = Run({"--headless", "--scene", "2", "--seconds", "20", "--autoplay", "verdicts",
                           "--data-dir", data.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.rfind("[warning] Preferences: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // A save written over these paths would have left a regular file, so the type shows that they
    // were not replaced. is_symlink looks at the link itself, not at its target.
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo" / "prefs.json"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "devzero" / "prefs.json"));
}

TEST_F(Cli, HelpAndVersionPrintToStdoutAndExitZero) {
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--seconds S"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // VR_VERSION has to be a string literal, since it is joined to its neighbours at compile time.
    EXPECT_EQ(version.out, "velvetrope " VR_VERSION "\n");
}

}  // namespace
