// Saves are written by a thread of their own: the caller never waits for the disk, yet what was
// saved reaches the file whenever the game asks for it, quits, or reads the file again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_writer.h"
#include "tests/platform/prefs/prefs_file_test.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

class WriteBehind : public testing::PrefsFileTest {
protected:
    // What the file holds, read without a store (a store's Load would wait for the writers).
    std::map<std::string, int32_t> OnDisk() const {
        std::map<std::string, int32_t> values;
        std::string error;
        EXPECT_TRUE(PrefsStore::Parse(ReadFile(file()), values, error)) << error;
        return values;
    }
};

TEST_F(WriteBehind, FlushLeavesTheNewestSnapshotInTheFile) {
    PrefsStore s;
    ASSERT_TRUE(s.Load(file()));
    // Saves far quicker than the disk: most snapshots queue behind a write in flight.
    for (int i = 1; i <= 200; ++i) {
        s.SetInt("Generation", i);
        s.SetInt("Double", 2 * i);
        s.Save();
    }
    s.SetInt("AfterTheLastSave", 1);  // never saved: must not be in the file
    EXPECT_TRUE(s.HasPendingChanges());
    s.DeleteKey("AfterTheLastSave");
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(s.HasPendingChanges());
    EXPECT_EQ(OnDisk(), (std::map<std::string, int32_t>{{"Double", 400}, {"Generation", 200}}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{PrefsStore::kFileName});
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(WriteBehind, DestroyingTheStoreWritesItsLastSnapshotFirst) {
    {
        PrefsStore s;
        s.Load(file());
        s.SetInt("CustomersApproved", 7);
        s.Save();
        s.DeleteAll();  // a later change without a save stays out of the file
    }
    EXPECT_EQ(OnDisk(), (std::map<std::string, int32_t>{{"CustomersApproved", 7}}));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{PrefsStore::kFileName});
}

TEST_F(WriteBehind, ALoadAfterQueuedSavesReadsThem) {
    PrefsStore a;
    a.Load(file());
    a.SetInt("PlayerCurrency", 10);
    a.Save();
    // Another store on the same file reads what the first one saved.
    PrefsStore b;
    ASSERT_TRUE(b.Load(file()));
    EXPECT_EQ(b.GetInt("PlayerCurrency"), 10);

    // The store itself, reloading its file, gets back what it saved and not what it did not.
    a.SetInt("PlayerCurrency", 20);
    a.Save();
    a.SetInt("PlayerCurrency", 30);
    ASSERT_TRUE(a.Load(file()));
    EXPECT_EQ(a.GetInt("PlayerCurrency"), 20);
    // The sweep of temp files at load never cut a write short.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{PrefsStore::kFileName});
}

TEST_F(WriteBehind, RebindingWritesTheOldFileBeforeMovingOn) {
    fs::create_directory(dir / "old");
    fs::create_directory(dir / "new");
    PrefsStore s;
    s.LoadFromDir(dir / "old");
    s.SetInt("A", 1);
    s.Save();
    ASSERT_TRUE(s.LoadFromDir(dir / "new"));
    EXPECT_FALSE(s.HasKey("A"));
    EXPECT_EQ(ReadFile(dir / "old" / PrefsStore::kFileName), PrefsStore::Serialize({{"A", 1}}));
    s.SetInt("B", 2);
    ASSERT_TRUE(s.Flush());
    EXPECT_EQ(ReadFile(dir / "new" / PrefsStore::kFileName), PrefsStore::Serialize({{"B", 2}}));
    EXPECT_EQ(ReadFile(dir / "old" / PrefsStore::kFileName), PrefsStore::Serialize({{"A", 1}}));
}

// Ways a folder stops taking writes after the store has loaded from it.
struct LostFolder {
    const char* label;
    std::function<void(const fs::path&)> breakIt;
    std::function<void(const fs::path&)> mendIt;
    bool needsNonRoot;  // root writes into a read-only folder
};

const std::vector<LostFolder> kLostFolders = {
    {"removed", [](const fs::path& d) { fs::remove_all(d); },
     [](const fs::path& d) { fs::create_directory(d); }, false},
    {"made read-only", [](const fs::path& d) { ::chmod(d.c_str(), 0555); },
     [](const fs::path& d) { ::chmod(d.c_str(), 0755); }, true},
};

TEST_F(WriteBehind, AFailedWriteReachesThePlayerAndTheLogOnTheStoresThread) {
    for (const LostFolder& c : kLostFolders) {
        SCOPED_TRACE(c.label);
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        TempDir d;
        const fs::path folder = d / "data";
        fs::create_directory(folder);
        PrefsStore s;
        ASSERT_TRUE(s.Load(folder / PrefsStore::kFileName));
        ASSERT_FALSE(s.HasNotice());
        c.breakIt(folder);
        Log::Clear();

        s.SetInt("PlayerCurrency", 15);
        s.Save();
        PrefsWriter::DrainAll();  // the write has failed by now; the store has not looked yet
        EXPECT_EQ(Log::Count(LogLevel::Error), 0) << "logged from the writer's thread";

        // The per-frame check finds it without a flush.
        EXPECT_TRUE(s.HasNotice());
        ASSERT_EQ(Log::Count(LogLevel::Error), 1);
        EXPECT_NE(Log::Records().back().text.find("Preferences: cannot "), std::string::npos);
        EXPECT_NE(Log::Records().back().text.find(folder.string()), std::string::npos);
        EXPECT_EQ(s.TakeNotice(), "Progress could not be saved");
        EXPECT_FALSE(s.HasNotice());

        // The changes count as unsaved again, and a save says the disk is failing.
        EXPECT_TRUE(s.HasPendingChanges());
        s.SetInt("PlayerCurrency", 20);
        EXPECT_FALSE(s.Save());
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(Log::Count(LogLevel::Error), 1);  // one report for the run of failures

        c.mendIt(folder);
        EXPECT_TRUE(s.Flush());
        EXPECT_EQ(ReadFile(folder / PrefsStore::kFileName), PrefsStore::Serialize({{"PlayerCurrency", 20}}));
        s.SetInt("PlayerCurrency", 25);
        EXPECT_TRUE(s.Save());  // one write that made it ends the run of failures
    }
}

TEST_F(WriteBehind, ALastWriteThatFailsIsLoggedWhenTheStoreGoes) {
    const fs::path folder = dir / "data";
    fs::create_directory(folder);
    {
        PrefsStore s;
        s.Load(folder / PrefsStore::kFileName);
        fs::remove_all(folder);
        s.SetInt("A", 1);
        s.Save();
    }
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

// Holds the first write until the test lets it go, so snapshots can pile up behind it.
class HeldWrites {
public:
    PrefsWriter::WriteFn Fn() {
        return [this](const fs::path&, const std::string& text, std::string& why) {
            std::unique_lock lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            written_.push_back(text);
            if (text.rfind("bad", 0) == 0) {
                why = "refused " + text;
                return false;
            }
            return true;
        };
    }
    void WaitUntilWriting() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> Written() {
        std::lock_guard lock(mutex_);
        return written_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
    std::vector<std::string> written_;
};

TEST(PrefsWriter, SnapshotsQueuedBehindASlowWriteCollapseToTheNewest) {
    HeldWrites held;
    PrefsWriter writer(held.Fn());
    writer.Post("f", "first");
    held.WaitUntilWriting();
    for (const char* text : {"second", "third", "newest"}) writer.Post("f", text);
    held.Open();
    writer.Drain();
    EXPECT_EQ(held.Written(), (std::vector<std::string>{"first", "newest"}));
    const auto outcomes = writer.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].ok);
    EXPECT_FALSE(writer.HasOutcomes());
}

TEST(PrefsWriter, ARunOfFailuresIsOneOutcomeWithItsFirstReason) {
    HeldWrites held;
    held.Open();
    PrefsWriter writer(held.Fn());
    for (const char* text : {"bad 1", "bad 2", "good", "bad 3"}) {
        writer.Post("f", text);
        writer.Drain();
    }
    const auto outcomes = writer.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_FALSE(outcomes[0].ok);
    EXPECT_EQ(outcomes[0].why, "refused bad 1");
    EXPECT_TRUE(outcomes[1].ok);
    EXPECT_FALSE(outcomes[2].ok);
    EXPECT_EQ(outcomes[2].why, "refused bad 3");
}

TEST(PrefsWriter, StoppingWritesWhatIsStillQueued) {
    HeldWrites held;
    {
        PrefsWriter writer(held.Fn());
        writer.Post("f", "first");
        held.WaitUntilWriting();
        writer.Post("f", "queued at the end");
        held.Open();
    }
    EXPECT_EQ(held.Written(), (std::vector<std::string>{"first", "queued at the end"}));
}

}  // namespace
}  // namespace vr
