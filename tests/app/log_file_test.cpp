// Where the executable's log file goes, and what happens when it cannot be written.
#include "app/log_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr::app {
namespace {

using vr::testing::ReadFile;
using vr::testing::TempDir;
using vr::testing::WriteFile;

// The rows fix the order of choice: an absolute state folder wins, otherwise the home folder gets
// .local/state added, and with neither the path is empty. Both values are plain arguments, so the
// test never has to change the process environment.
TEST(LogFilePath, FollowsTheXdgStateFolder) {
    struct Case {
        const char* xdgStateHome;
        const char* home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/srv/state", "/home/guard", "/srv/state/velvet-rope/velvetrope.log"},
        {nullptr, "/home/guard", "/home/guard/.local/state/velvet-rope/velvetrope.log"},
        {"", "/home/guard", "/home/guard/.local/state/velvet-rope/velvetrope.log"},
        // A relative XDG path is to be ignored, as the XDG rules say.
        {"state", "/home/guard", "/home/guard/.local/state/velvet-rope/velvetrope.log"},
        {"/srv/state", nullptr, "/srv/state/velvet-rope/velvetrope.log"},
        {nullptr, nullptr, ""},
        {"state", "", ""},
    };
    for (const Case& c : cases) {
        // A std::string must not be built from a null pointer, so an unset value is shown as a
        // word instead.
        SCOPED_TRACE(std::string(c.xdgStateHome ? c.xdgStateHome : "(unset)") + " " +
                     (c.home ? c.home : "(unset)"));
        EXPECT_EQ(LogFilePath(c.xdgStateHome, c.home).string(), c.expected);
    }
}

class StartLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log's level and records are shared by the whole process, so the level found here is
        // put back in TearDown for the tests that follow.
        printLevel_ = Log::PrintLevel();
        Log::SetPrintLevel(LogLevel::Warning);  // the game's default
        Log::Clear();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the log is closed while dir
        // still exists.
        Log::CloseFile();
        Log::SetPrintLevel(printLevel_);
        Log::Clear();
    }

    TempDir dir;

private:
    LogLevel printLevel_ = LogLevel::Warning;
};

TEST_F(StartLogFileTest, CreatesTheFolderAndKeepsInfoLinesTheConsoleHides) {
    const auto path = LogFilePath(dir.path().c_str(), nullptr);
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(StartLogFile(path));
    Log::Info("Restart PlayAd Started");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // Read before TearDown closes the log, so the line must reach the file without waiting for the
    // close.
    EXPECT_EQ(ReadFile(dir / "velvet-rope/velvetrope.log"), "[info] Restart PlayAd Started\n");
}

TEST_F(StartLogFileTest, AFolderThatCannotBeWrittenIsOneWarningAndTheLogGoesOn) {
    WriteFile(dir / "blocker", "");  // a file where the folder should be: fails for root too
    struct Case {
        const char* what;
        std::filesystem::path path;
    };
    const std::vector<Case> cases = {
        {"folder under a file", dir / "blocker" / "velvet-rope" / "velvetrope.log"},
        {"log path is a folder", dir.path()},
        {"no home", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::Clear();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(StartLogFile(c.path));
        Log::Info("Restart PlayAd Started");
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
        EXPECT_EQ(err.rfind("[warning] ", 0), 0u) << err;
        // The first newline being the last character means exactly one line. Empty output would
        // pass here too, since npos equals size_t 0 minus 1; the prefix check above is what
        // rejects it.
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
        EXPECT_TRUE(Log::FilePath().empty());
        EXPECT_TRUE(Log::Contains("Restart PlayAd Started"));
    }
}

}  // namespace
}  // namespace vr::app
