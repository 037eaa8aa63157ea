// The log's sinks: the console honours the print level, the file and the records take every line.
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/prefs/temp_dir.h"

namespace vr {
namespace {

using vr::testing::ReadFile;
using vr::testing::TempDir;
using vr::testing::WriteFile;

// The log's state is shared by the whole process, so each test starts with no records and puts the
// print level back afterwards. TearDown runs before the fixture's members are destroyed, so the
// file is closed while dir still exists.
class LogSinks : public ::testing::Test {
protected:
    void SetUp() override {
        printLevel_ = Log::PrintLevel();
        Log::Clear();
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetPrintLevel(printLevel_);
        Log::Clear();
    }

    // Writes one line per level and returns what reached stderr.
    static std::string WriteEachLevel() {
        ::testing::internal::CaptureStderr();
        // The argument replaces {0}, and a bool is written with a capital: false becomes "False".
        Log::Info("SetOld2ndTo1stCustomer Called : {0}", false);
        Log::Warning("Queue is full");
        Log::Error("Could not save {0}", "prefs");
        return ::testing::internal::GetCapturedStderr();
    }

    TempDir dir;

private:
    LogLevel printLevel_ = LogLevel::Warning;
};

// Console and file share this format: the level in brackets, a space, the message and a newline.
const std::string kInfoLine = "[info] SetOld2ndTo1stCustomer Called : False\n";
const std::string kWarningLine = "[warning] Queue is full\n";
const std::string kErrorLine = "[error] Could not save prefs\n";

TEST_F(LogSinks, FileAndRecordsKeepInfoLinesWhateverThePrintLevel) {
    struct Case {
        LogLevel print;
        std::string console;
    };
    const std::vector<Case> cases = {
        {LogLevel::Info, kInfoLine + kWarningLine + kErrorLine},
        {LogLevel::Warning, kWarningLine + kErrorLine},
        {LogLevel::Error, kErrorLine},
        {LogLevel::Off, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.print));
        // Without this the records of earlier cases would pile up and the count of three below
        // would hold only for the first.
        Log::Clear();
        Log::SetPrintLevel(c.print);
        // Opening the same path again empties it, so each case finds just its own three lines.
        ASSERT_TRUE(Log::OpenFile(dir / "velvetrope.log"));
        EXPECT_EQ(WriteEachLevel(), c.console);
        // Flushed per line, so the file is complete while it is still open.
        EXPECT_EQ(ReadFile(dir / "velvetrope.log"), kInfoLine + kWarningLine + kErrorLine);
        EXPECT_TRUE(Log::Contains("SetOld2ndTo1stCustomer Called : False", LogLevel::Info));
        EXPECT_EQ(Log::Records().size(), 3u);
    }
}

TEST_F(LogSinks, OpeningReplacesTheLastRunsFile) {
    const auto path = dir / "velvetrope.log";
    Log::SetPrintLevel(LogLevel::Off);
    WriteFile(path, "[info] a line from an older run\n");
    ASSERT_TRUE(Log::OpenFile(path));
    Log::Warning("first");
    // Opened again without closing first: the line "first" must vanish just as the older run's
    // did.
    ASSERT_TRUE(Log::OpenFile(path));  // the next run
    Log::Warning("second");
    EXPECT_EQ(ReadFile(path), "[warning] second\n");
}

TEST_F(LogSinks, OnlyTheOpenFileReceivesLines) {
    Log::SetPrintLevel(LogLevel::Off);
    ASSERT_TRUE(Log::OpenFile(dir / "one.log"));
    Log::Info("to one");
    ASSERT_TRUE(Log::OpenFile(dir / "two.log"));
    EXPECT_EQ(Log::FilePath(), dir / "two.log");
    Log::Info("to two");
    Log::CloseFile();
    EXPECT_TRUE(Log::FilePath().empty());
    Log::Info("to no file");
    // Opening the second file ended writing to the first, and the line logged after CloseFile is
    // in neither.
    EXPECT_EQ(ReadFile(dir / "one.log"), "[info] to one\n");
    EXPECT_EQ(ReadFile(dir / "two.log"), "[info] to two\n");
}

TEST_F(LogSinks, AFileThatCannotBeOpenedLeavesTheConsoleWorking) {
    // A plain file standing where a folder is needed makes the path below it impossible to open.
    WriteFile(dir / "not-a-folder", "");
    std::string why;
    EXPECT_FALSE(Log::OpenFile(dir / "not-a-folder" / "velvetrope.log", &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(Log::FilePath().empty());
    Log::SetPrintLevel(LogLevel::Warning);
    EXPECT_EQ(WriteEachLevel(), kWarningLine + kErrorLine);
    // The records still take all three lines, including the info line the console left out.
    EXPECT_EQ(Log::Records().size(), 3u);
}

}  // namespace
}  // namespace vr
