// The real game killed at random moments while it plays: whatever moment the kill lands on, the
// file left behind parses and holds every verdict and coin that was on disk before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/prefs_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Progress {
    int coins = 0;
    int approved = 0;
    int rejected = 0;
};

// Starts the game playing verdicts flat out on `dataDir`; its output goes nowhere.
pid_t StartGame(const std::string& binary, const fs::path& dataDir, const fs::path& stateHome) {
    std::vector<std::string> env = {"XDG_STATE_HOME=" + stateHome.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_STATE_HOME=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {binary,     "--headless", "--scene", "2",          "--autoplay",
                                     "verdicts", "--seconds",  "100000",  "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool HasDamagedCopy(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

TEST(KillAtRandom, NoFileIsDamagedAndNoEarnedCoinOrVerdictIsLost) {
    const char* bin = std::getenv("VR_BINARY");
    ASSERT_NE(bin, nullptr) << "VR_BINARY must name the velvetrope executable";
    char pattern[] = "/tmp/vr-kill-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    const fs::path data = root / "data";
    fs::create_directories(data);
    const fs::path file = data / vr::PrefsStore::kFileName;

    // The moments are fixed by the seed; how many runs fit is bounded by wall time, so a slow
    // (sanitizer) build makes fewer runs rather than a longer test.
    std::mt19937 random(20261225);
    // How long this machine takes to the first saved verdict (a sanitizer build on a busy machine
    // takes many times a quiet release build); the kills then spread over three times that, so
    // most runs die with verdicts on disk and some die saving.
    int firstSaveMs = 900;
    {
        pid_t pid = StartGame(bin, root / "warmup", root / "state");
        ASSERT_GT(pid, 0) << "could not start " << bin;
        const auto began = std::chrono::steady_clock::now();
        const fs::path warmFile = root / "warmup" / vr::PrefsStore::kFileName;
        auto approvedOnDisk = [&] {
            std::map<std::string, int32_t> values;
            std::string error;
            return fs::exists(warmFile) && vr::PrefsStore::Parse(ReadAll(warmFile), values, error) &&
                   values["CustomersApproved"] > 0;
        };
        while (!approvedOnDisk() && std::chrono::steady_clock::now() - began < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto took = std::chrono::steady_clock::now() - began;
        firstSaveMs =
            std::max(firstSaveMs,
                     static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    std::uniform_int_distribution<int> killAfterMs(0, 3 * firstSaveMs);
    const auto budget = std::chrono::seconds(30);
    const auto start = std::chrono::steady_clock::now();

    Progress last;
    int runs = 0, damaged = 0, coinsLost = 0, verdictsLost = 0;
    while (std::chrono::steady_clock::now() - start < budget || runs < 8) {
        const int delay = killAfterMs(random);
        pid_t pid = StartGame(bin, data, root / "state");
        ASSERT_GT(pid, 0) << "could not start " << bin;
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++runs;

        if (!fs::exists(file)) {
            // Killed before the first verdict of the first runs: nothing earned yet.
            EXPECT_EQ(last.approved + last.rejected, 0) << "run " << runs << ": the file vanished";
            continue;
        }
        std::map<std::string, int32_t> values;
        std::string error;
        if (!vr::PrefsStore::Parse(ReadAll(file), values, error) || HasDamagedCopy(data)) {
            ++damaged;
            ADD_FAILURE() << "run " << runs << " (killed after " << delay << " ms): " << error;
            break;
        }
        Progress now{values["PlayerCurrency"], values["CustomersApproved"], values["CustomersRejected"]};
        coinsLost += std::max(0, last.coins - now.coins);
        verdictsLost += std::max(0, last.approved - now.approved) + std::max(0, last.rejected - now.rejected);
        // Approvals are the only source of coins in this scene, and each is saved with its coins.
        coinsLost += std::max(0, 5 * now.approved - now.coins);
        EXPECT_EQ(now.coins, 5 * now.approved) << "run " << runs << " (killed after " << delay << " ms)";
        last = now;
    }
    std::printf(
        "kill test: runs=%d verdicts=%d (approved=%d rejected=%d) coins=%d files_damaged=%d "
        "coins_lost=%d verdicts_lost=%d (first save after %d ms)\n",
        runs, last.approved + last.rejected, last.approved, last.rejected, last.coins, damaged, coinsLost,
        verdictsLost, firstSaveMs);
    EXPECT_EQ(coinsLost, 0);
    EXPECT_EQ(verdictsLost, 0);
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(last.approved, 0) << "no run lived long enough to give a verdict";
    fs::remove_all(root);
}

}  // namespace
