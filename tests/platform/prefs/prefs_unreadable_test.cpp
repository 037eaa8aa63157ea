// A preference file the game cannot read is the player's progress all the same: it is never
// replaced, the session runs from defaults, and the player is told once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/prefs_store.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Empties the log before each test and turns printing off, since these cases warn on purpose.
// Records are still kept and counted while printing is off. The earlier print level is put back
// afterwards because it is shared with other tests in the process.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        printLevel_ = Log::PrintLevel();
        Log::SetPrintLevel(LogLevel::Off);
    }
    void TearDown() override { Log::SetPrintLevel(printLevel_); }

private:
    LogLevel printLevel_ = LogLevel::Warning;
};

using PrefsUnreadable = QuietLog;

struct Unreadable {
    const char* label;
    std::function<void(const fs::path&)> make;  // puts something unreadable at the path
    const char* reason;                         // part of the warning
    bool needsNonRoot = false;                  // root reads files whatever their mode
};

// A plain open of the fifo would block until a writer came, and /dev/zero never reaches an end, so
// reading either like a file would hang the test or run on without limit. A failed ASSERT inside a
// lambda leaves only that lambda; the lstat check in the test then stops the test if nothing was
// created.
const std::vector<Unreadable> kUnreadable = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
    {"symlink to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "not a regular file"},
    {"directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
    {"no read permission",
     [](const fs::path& p) {
         // The content is a valid store, so the missing permission is the only reason left to
         // refuse it.
         WriteFile(p, PrefsStore::Serialize({{"PlayerCurrency", 900}}));
         ::chmod(p.c_str(), 0);
     },
     "Permission denied", true},
};

TEST_F(PrefsUnreadable, FileIsLeftAloneAndTheSessionNeverSavesOverIt) {
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.label);
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        TempDir d;
        const fs::path path = d / PrefsStore::kFileName;
        c.make(path);
        // lstat describes the entry itself. With stat, the symlink case would compare /dev/zero
        // with itself and miss a replaced link.
        struct stat before {};
        ASSERT_EQ(::lstat(path.c_str(), &before), 0);
        Log::Clear();

        PrefsStore s;
        EXPECT_FALSE(s.Load(path));
        EXPECT_TRUE(s.SavesBlocked());
        EXPECT_TRUE(s.Values().empty());
        ASSERT_EQ(Log::Count(LogLevel::Warning), 1);
        EXPECT_NE(Log::Records().back().text.find(c.reason), std::string::npos) << Log::Records().back().text;
        EXPECT_NE(Log::Records().back().text.find(path.string()), std::string::npos);

        // A session plays on from defaults; none of its saves reaches the disk.
        s.SetInt("PlayerCurrency", 5);
        // Unlike a damaged file, an unreadable one is not moved aside, so its name stays taken and
        // saves have to be refused.
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(s.GetInt("PlayerCurrency"), 5);
        // The single entry shows that the file was not renamed as damaged and that the refused
        // saves left no temp file.
        EXPECT_EQ(d.Entries(), std::vector<std::string>{PrefsStore::kFileName});
        struct stat after {};
        ASSERT_EQ(::lstat(path.c_str(), &after), 0);
        // A new inode would mean that another file had been renamed into place, and a new
        // modification time that this one had been written to.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1);  // said once, at load

        // The player is told once.
        EXPECT_FALSE(s.TakeNotice().empty());
        EXPECT_EQ(s.TakeNotice(), "");
        ::chmod(path.c_str(), 0644);
    }
}

TEST_F(PrefsUnreadable, TheSameFileReadableAgainLoadsAsBefore) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads a file of mode 000";
    TempDir d;
    const fs::path path = d / PrefsStore::kFileName;
    const std::string text = PrefsStore::Serialize({{"PlayerCurrency", 900}, {"CustomersApproved", 180}});
    WriteFile(path, text);
    ::chmod(path.c_str(), 0);
    {
        // The store is destroyed at the end of this block, while the file is still unreadable.
        // Destruction writes out queued saves, so this also shows that the refused one was not
        // kept for later.
        PrefsStore s;
        s.Load(path);
        s.SetInt("PlayerCurrency", 5);
        s.Save();
    }
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ReadFile(path), text);
    PrefsStore again;
    EXPECT_TRUE(again.Load(path));
    EXPECT_EQ(again.GetInt("PlayerCurrency"), 900);
    EXPECT_FALSE(again.SavesBlocked());
}

TEST_F(PrefsUnreadable, DamagedFileTellsThePlayerOnceAndSavesGoOn) {
    TempDir d;
    const fs::path path = d / PrefsStore::kFileName;
    // The number is too large for a double, so the file is readable but damaged: the case where
    // saving may continue.
    WriteFile(path, "{\"format\": 9e999}");
    PrefsStore s;
    EXPECT_FALSE(s.Load(path));
    EXPECT_FALSE(s.SavesBlocked());  // the damaged copy is kept aside, so the name is free
    EXPECT_TRUE(s.HasNotice());
    EXPECT_FALSE(s.TakeNotice().empty());
    EXPECT_FALSE(s.HasNotice());
    s.SetInt("A", 1);
    EXPECT_TRUE(s.Save());
}

TEST_F(PrefsUnreadable, FailingSavesAreReportedOnceUntilOneSucceeds) {
    TempDir d;
    const fs::path folder = d / "gone";
    fs::create_directory(folder);
    PrefsStore s;
    // Loading succeeds because the folder exists and only the file is absent, which counts as a
    // first run. The failures below thus come from the writes.
    ASSERT_TRUE(s.Load(folder / PrefsStore::kFileName));
    fs::remove(folder);  // nowhere to write now

    // Every pass changes the value, so each flush has something to write and fails anew. The last
    // pass leaves A at 3, the value expected in the file once the folder is back.
    for (int i = 0; i < 3; ++i) {
        s.SetInt("A", i + 1);
        EXPECT_FALSE(s.Flush());
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_EQ(s.TakeNotice(), "Progress could not be saved");
    EXPECT_FALSE(s.HasNotice());

    fs::create_directory(folder);
    EXPECT_TRUE(s.Flush());  // the lost changes are written with nothing new set
    EXPECT_EQ(ReadFile(folder / PrefsStore::kFileName), PrefsStore::Serialize({{"A", 3}}));
    // The folder now contains the saved file, so remove_all is needed; the plain remove above
    // works only on an empty folder.
    fs::remove_all(folder);
    s.SetInt("A", 9);
    EXPECT_FALSE(s.Flush());  // a new run of failures is a new report
    EXPECT_EQ(Log::Count(LogLevel::Error), 2);
    EXPECT_TRUE(s.HasNotice());
}

// Mode 0555 still lets the file be opened and read but forbids creating entries in the folder. A
// save that writes a temp file and renames it therefore cannot work, even though the file itself
// is writable. The load succeeds and gives the warning, so later failures add no error to the log.
TEST_F(PrefsUnreadable, ReadOnlyFolderIsSaidAtLoadAndTheFileIsKept) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    TempDir d;
    const fs::path path = d / PrefsStore::kFileName;
    const std::string text = PrefsStore::Serialize({{"PlayerCurrency", 40}});
    WriteFile(path, text);
    ::chmod(d.path().c_str(), 0555);
    PrefsStore s;
    EXPECT_TRUE(s.Load(path));
    EXPECT_EQ(s.GetInt("PlayerCurrency"), 40);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    s.SetInt("PlayerCurrency", 45);
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);  // already said at load
    ::chmod(d.path().c_str(), 0755);
    EXPECT_EQ(ReadFile(path), text);
}

TEST(DataDirLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir d;
    // Both locks live in one process, so the refusal must work between two objects and not just
    // between two processes.
    DataDirLock first, second;
    std::string error;
    ASSERT_TRUE(first.Acquire(d.path(), error)) << error;
    EXPECT_FALSE(second.Acquire(d.path(), error));
    // The message has to name both the cause and the folder, as it is the caller's only
    // explanation for the refusal.
    EXPECT_NE(error.find("another copy of the game"), std::string::npos) << error;
    EXPECT_NE(error.find(d.path().string()), std::string::npos) << error;
    EXPECT_FALSE(second.held());
    first.Release();
    EXPECT_TRUE(second.Acquire(d.path(), error)) << error;
    EXPECT_TRUE(d.Entries().empty());  // the folder holds the lock: nothing is left in it
}

}  // namespace
}  // namespace vr
