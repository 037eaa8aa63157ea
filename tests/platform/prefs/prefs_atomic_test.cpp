// A writer killed at any moment of a flush must leave a file that loads as one whole data set.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr {
namespace {

constexpr int kKeys = 8000;

void Fill(PrefsStore& s, int generation) {
    for (int k = 0; k < kKeys; ++k) s.SetInt("key" + std::to_string(k), generation * 10 + k % 10);
    s.SetInt("generation", generation);
}

// The child flushes generation after generation and reports each flush on the pipe once the file
// holds it.
[[noreturn]] void FlushForever(const std::filesystem::path& file, int ackFd, int firstGeneration) {
    PrefsStore s;
    s.Load(file);
    for (int g = firstGeneration;; ++g) {
        Fill(s, g);
        if (!s.Flush()) _exit(2);
        if (write(ackFd, &g, sizeof g) != sizeof g) _exit(3);
    }
}

// Most of a flush is building the text in memory; to land kills inside the file work itself the
// parent waits until the child starts writing a file, then lets it run on a varying while.
class WriteWatch {
public:
    explicit WriteWatch(const std::filesystem::path& dir) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MODIFY);
    }
    ~WriteWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

    void Drain() {
        alignas(inotify_event) char buf[4096];
        while (read(fd_, buf, sizeof buf) > 0) {
        }
    }
    // Blocks until some file of the directory is written (false if none is within a generous guard).
    bool WaitForWrite() {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, 20000) > 0;
    }

private:
    int fd_ = -1;
};

TEST(PrefsAtomicity, WriterKilledMidFlushLeavesOldOrNewDataNeverAMix) {
    testing::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto file = dir / PrefsStore::kFileName;
    {
        PrefsStore seed;
        seed.Load(file);
        Fill(seed, 0);
        ASSERT_TRUE(seed.Flush());
    }
    WriteWatch watch(dir.path());
    ASSERT_TRUE(watch.ok());

    int lastAcked = 0;
    int killedMidFlush = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int first = lastAcked + 1;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            FlushForever(file, fds[1], first);
        }
        close(fds[1]);

        // Let a flush or two finish, then kill inside a later one, at a different spot each round.
        for (int i = 0; i < 1 + round % 2; ++i) {
            int g = 0;
            ASSERT_EQ(read(fds[0], &g, sizeof g), static_cast<ssize_t>(sizeof g));
            lastAcked = g;
        }
        watch.Drain();
        const bool sawWrite = watch.WaitForWrite();
        static constexpr long kSpins[] = {0, 3000, 10000, 30000, 100000, 300000, 1000000, 3000000};
        for (long spin = 0; spin < kSpins[round % 8]; ++spin) asm volatile("");
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(sawWrite);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own with " << WEXITSTATUS(status);
        // Flushes acknowledged before the kill are durable generations too.
        for (int g; read(fds[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);) lastAcked = g;
        close(fds[0]);

        bool mid = false;
        for (auto& name : dir.Entries())
            if (name.find(".tmp-") != std::string::npos) mid = true;
        killedMidFlush += mid;

        Log::Clear();
        PrefsStore check;
        ASSERT_TRUE(check.Load(file));
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
        const int g = check.GetInt("generation", -1);
        // Every acknowledged flush is there; at most the one in flight on top of it.
        EXPECT_GE(g, lastAcked);
        EXPECT_LE(g, lastAcked + 1);
        ASSERT_EQ(check.Values().size(), static_cast<size_t>(kKeys + 1));
        int mixed = 0;
        for (int k = 0; k < kKeys; ++k)
            if (check.GetInt("key" + std::to_string(k), -1) != g * 10 + k % 10) ++mixed;
        EXPECT_EQ(mixed, 0);
        lastAcked = g;
    }
    // Without kills that hit the file work this test would prove nothing.
    EXPECT_GT(killedMidFlush, 0);
    // The last Load swept the temp file of the killed flush; nothing was set aside as damaged.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{PrefsStore::kFileName});
}

}  // namespace
}  // namespace vr
