/*
 * Checks which store the static PlayerPrefs calls reach: the one given to Use, the one a live
 * PrefsSystem installs, or an in-memory fallback when neither is set. The fallback and the
 * environment belong to the whole process, so the tests undo what they change there. The last
 * tests steer the default data folder through XDG_DATA_HOME and HOME, which ScopedEnv sets and
 * restores.
 */
#include "platform/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/prefs/prefs_system.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr {
namespace {

TEST(PlayerPrefs, ReachesTheInstalledStoreAndFallsBackToMemory) {
    PrefsStore mine;
    PlayerPrefs::Use(&mine);
    PlayerPrefs::SetInt("A", 3);
    EXPECT_EQ(mine.GetInt("A"), 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("A"));
    PlayerPrefs::DeleteKey("A");
    EXPECT_FALSE(mine.HasKey("A"));
    PlayerPrefs::SetInt("B", 1);

    // `mine` is a local, so it has to be uninstalled before the test returns, or later calls would
    // go through a dangling pointer.
    PlayerPrefs::Use(nullptr);
    EXPECT_NE(&PlayerPrefs::Current(), &mine);
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    EXPECT_EQ(PlayerPrefs::GetInt("B", 8), 8);
    PlayerPrefs::SetInt("B", 2);  // goes to the fallback, not to `mine`
    EXPECT_EQ(mine.GetInt("B"), 1);
    PlayerPrefs::DeleteAll();
}

TEST(PrefsSystem, LoadsItsDirectoryInstallsItselfAndUninstallsOnDestruction) {
    testing::TempDir dir;
    {
        PrefsStore seed;
        seed.LoadFromDir(dir.path());
        seed.SetInt("PlayerCurrency", 42);
        seed.Save();
    }
    {
        PrefsSystem system(dir.path());
        EXPECT_EQ(&PlayerPrefs::Current(), &system.store());
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerCurrency"), 42);
        PlayerPrefs::SetInt("PlayerCurrency", 43);
        EXPECT_TRUE(system.Flush());
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("PlayerCurrency"));
    PrefsStore back;
    back.LoadFromDir(dir.path());
    EXPECT_EQ(back.GetInt("PlayerCurrency"), 43);
}

TEST(PrefsSystem, DestroyingAnOlderSystemLeavesTheNewerOneInstalled) {
    auto older = std::make_unique<PrefsSystem>();
    PrefsSystem newer;
    // Constructing `newer` took over the installed slot, so the destructor of `older` may clear it
    // only if its own store is still there.
    older.reset();
    EXPECT_EQ(&PlayerPrefs::Current(), &newer.store());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the setenv or unsetenv below may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Held as a bare pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, UsesXdgDataHomeAndCreatesIt) {
    testing::TempDir dir;
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "data").c_str());
    auto got = DefaultDataDir();
    EXPECT_EQ(got, dir / "data" / "velvet-rope");
    EXPECT_TRUE(std::filesystem::is_directory(got));
}

TEST(DefaultDataDir, FallsBackToHomeWhenXdgIsUnsetOrRelative) {
    testing::TempDir dir;
    ScopedEnv home("HOME", dir.path().c_str());
    // From the second pass on, the folder already exists, which must not count as a failure.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        SCOPED_TRACE(xdg ? xdg : "(unset)");
        ScopedEnv x("XDG_DATA_HOME", xdg);
        auto got = DefaultDataDir();
        EXPECT_EQ(got, dir / ".local" / "share" / "velvet-rope");
        EXPECT_TRUE(std::filesystem::is_directory(got));
    }
}

}  // namespace
}  // namespace vr
