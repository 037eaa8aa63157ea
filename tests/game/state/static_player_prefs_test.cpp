/*
 * Checks the static accessors that keep the player's progress in the attached PrefsStore and echo
 * the balance and task number to the gameplay screen. The fixture attaches an empty store before
 * its tests and detaches it afterwards, because the attached store and GameplayManager::instance
 * are both global. Tests that look at the screen first build a minimal scene, while others run
 * with no controller, so the setters have to work in both states. Results are read back through
 * the getters, straight from the store, from the texts and arrow, or from a second store loaded
 * off the disk. The final test has no fixture and attaches its own store.
 */
#include "game/state/static_player_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/state/gameplay_manager.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/text.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr::game {
namespace {

using SPP = StaticPlayerPrefs;

class StaticPlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Use(&store);
        // Tests that open no scene rely on this slot being empty, whatever ran before them.
        GameplayManager::instance = nullptr;
    }
    void TearDown() override {
        // Detached here, before the members are destroyed, so the global does not outlive the
        // store it was given.
        PlayerPrefs::Use(nullptr);
        GameplayManager::instance = nullptr;
    }

    // The parts of the gameplay scene the progress store touches.
    GameplayManager* OpenGameplayScene() {
        GameObject* hud = world.CreateObject("HUD");
        coinText = world.CreateObject("CoinText", &hud->transform())->AddComponent<Text>();
        taskText = world.CreateObject("TaskNo", &hud->transform())->AddComponent<Text>();
        // Marker words instead of numbers let a test tell an untouched text from a rewritten one.
        // They last only until the controller's first frame, which writes the counters, so a test
        // that steps the world has to set them again.
        coinText->SetText("coins");
        taskText->SetText("task");
        arrow = world.CreateObject("FirstArrow");
        // Adding the component is enough to claim GameplayManager::instance; the balance test
        // asserts this without stepping a frame.
        auto* gameplay = world.CreateObject("GameplayManager")->AddComponent<GameplayManager>();
        gameplay->coineText = coinText;
        gameplay->taskNo = taskText;
        gameplay->firstArrow = arrow;
        return gameplay;
    }

    // Declared before the world, so it is destroyed after it and is still there while the scene
    // objects go away.
    PrefsStore store;
    World world;
    Text* coinText = nullptr;
    Text* taskText = nullptr;
    GameObject* arrow = nullptr;
};

TEST_F(StaticPlayerPrefsTest, FreshInstallReadsTheDefaultsWithoutStoringThem) {
    EXPECT_EQ(SPP::PlayerCurrency(), 0);
    EXPECT_EQ(SPP::CurrentTask(), 0);
    EXPECT_EQ(SPP::PlayerSkin(), 0);
    EXPECT_TRUE(SPP::MusicEnabled());
    EXPECT_TRUE(SPP::SoundEnabled());
    EXPECT_EQ(SPP::CustomersChecked(), 0);
    EXPECT_EQ(SPP::CustomersApproved(), 0);
    EXPECT_EQ(SPP::CustomersRejected(), 0);
    // The getters may hand out a default but must not write it back, or a fresh install would look
    // like a saved game.
    EXPECT_TRUE(store.Values().empty());
}

// Ties a setter and getter to the key they must use, so one loop can hold the whole table to the
// same rules.
struct IntProperty {
    const char* key;
    void (*set)(int);
    int (*get)();
};

const std::vector<IntProperty> kIntProperties = {
    {"PlayerCurrency", SPP::SetPlayerCurrency, SPP::PlayerCurrency},
    {"PlayerTasks", SPP::SetCurrentTask, SPP::CurrentTask},
    {"PlayerSkin", SPP::SetPlayerSkin, SPP::PlayerSkin},
    {"CustomersChecked", SPP::SetCustomersChecked, SPP::CustomersChecked},
    {"CustomersApproved", SPP::SetCustomersApproved, SPP::CustomersApproved},
    {"CustomersRejected", SPP::SetCustomersRejected, SPP::CustomersRejected},
};

TEST_F(StaticPlayerPrefsTest, IntegersAreStoredUnderTheirOwnKeyUnchanged) {
    for (size_t i = 0; i < kIntProperties.size(); ++i) {
        const auto& p = kIntProperties[i];
        SCOPED_TRACE(p.key);
        // A negative number and the largest int have to come back unchanged: the plain setters do
        // not clamp. Only AddPlayerCurrency limits the balance, as the last test shows.
        for (int value : {-250, 0, 7, 2147483647}) {
            // Starting from an empty store is what lets the size check below prove that the setter
            // wrote exactly one key.
            store.DeleteAll();
            p.set(value);
            // The fallback 999 is not among the tried values, so a setter that used a different
            // key would show up as 999.
            EXPECT_EQ(store.GetInt(p.key, 999), value);
            EXPECT_EQ(p.get(), value);
            EXPECT_EQ(store.Values().size(), 1u);  // no other key touched
        }
        // Reads come from the store each time, so a change made behind the class's back shows.
        store.SetInt(p.key, 31 + static_cast<int>(i));
        EXPECT_EQ(p.get(), 31 + static_cast<int>(i));
    }
}

struct SwitchProperty {
    const char* key;
    void (*set)(bool);
    bool (*get)();
};

TEST_F(StaticPlayerPrefsTest, SwitchesAreOnOnlyWhenTheStoredIntegerIsOne) {
    const std::vector<SwitchProperty> switches = {
        {"MusicEnabled", SPP::SetMusicEnabled, SPP::MusicEnabled},
        {"SoundEnabled", SPP::SetSoundEnabled, SPP::SoundEnabled},
    };
    // The getter compares with 1 instead of testing for nonzero: 2, -1 and 100 would all read as
    // on under a nonzero test, yet must read as off.
    const std::vector<std::pair<int, bool>> stored = {
        {1, true}, {0, false}, {2, false}, {-1, false}, {100, false}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.key);
        for (auto [value, on] : stored) {
            store.SetInt(s.key, value);
            EXPECT_EQ(s.get(), on) << "stored " << value;
        }
        s.set(false);
        // The fallback 9 is neither 0 nor 1, so this proves that the switch was really written and
        // not just defaulted.
        EXPECT_EQ(store.GetInt(s.key, 9), 0);
        EXPECT_FALSE(s.get());
        s.set(true);
        EXPECT_EQ(store.GetInt(s.key, 9), 1);
        EXPECT_TRUE(s.get());
    }
    // The two switches are independent keys.
    SPP::SetMusicEnabled(false);
    SPP::SetSoundEnabled(true);
    EXPECT_FALSE(SPP::MusicEnabled());
    EXPECT_TRUE(SPP::SoundEnabled());
}

TEST_F(StaticPlayerPrefsTest, BalanceUpdatesTheCoinTextAndHidesTheArrowFromTwoCoins) {
    struct Case {
        int balance;
        const char* text;
        bool arrowHidden;
    };
    const std::vector<Case> cases = {
        {0, "0", false}, {1, "1", false},    {2, "2", true},
        {3, "3", true},  {125, "125", true}, {-5, "-5", false},
    };
    GameplayManager* gameplay = OpenGameplayScene();
    ASSERT_EQ(GameplayManager::instance.Get(), gameplay);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        // The setter hides the arrow but does not show it again, so it is put back before each
        // row. Without this, the row for 125 would leave it hidden and the row for -5 would fail.
        arrow->SetActive(true);
        SPP::SetPlayerCurrency(c.balance);
        EXPECT_EQ(SPP::PlayerCurrency(), c.balance);
        EXPECT_EQ(coinText->text, c.text);
        EXPECT_EQ(arrow->activeSelf(), !c.arrowHidden);
        EXPECT_EQ(taskText->text, "task");
    }
}

TEST_F(StaticPlayerPrefsTest, BalanceOfOneLeavesAnAlreadyHiddenArrowHidden) {
    OpenGameplayScene();
    SPP::SetPlayerCurrency(5);
    ASSERT_FALSE(arrow->activeSelf());
    // One coin is below the threshold of two, which means "leave the arrow alone" and not "show
    // it": the arrow hidden by 5 stays hidden.
    SPP::SetPlayerCurrency(1);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(coinText->text, "1");
}

TEST_F(StaticPlayerPrefsTest, TaskUpdatesOnlyTheTaskNumber) {
    OpenGameplayScene();
    SPP::SetCurrentTask(4);
    EXPECT_EQ(store.GetInt("PlayerTasks"), 4);
    EXPECT_EQ(taskText->text, "4");
    EXPECT_EQ(coinText->text, "coins");
    EXPECT_TRUE(arrow->activeSelf());
    SPP::SetCurrentTask(12);
    EXPECT_EQ(taskText->text, "12");
}

TEST_F(StaticPlayerPrefsTest, OtherWritesTouchNothingOnScreen) {
    OpenGameplayScene();
    SPP::SetPlayerSkin(3);
    SPP::SetMusicEnabled(false);
    SPP::SetSoundEnabled(false);
    SPP::SetCustomersChecked(9);
    SPP::SetCustomersApproved(8);
    SPP::SetCustomersRejected(7);
    EXPECT_EQ(coinText->text, "coins");
    EXPECT_EQ(taskText->text, "task");
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(StaticPlayerPrefsTest, WithoutAGameplaySceneWritesOnlyStore) {
    // The instance is null here, so the setter has to check for a controller before it reaches for
    // the texts.
    SPP::SetPlayerCurrency(40);
    SPP::SetCurrentTask(2);
    EXPECT_EQ(SPP::PlayerCurrency(), 40);
    EXPECT_EQ(SPP::CurrentTask(), 2);
}

TEST_F(StaticPlayerPrefsTest, AfterTheControllerIsDestroyedWritesOnlyStore) {
    GameplayManager* gameplay = OpenGameplayScene();
    world.Destroy(gameplay->gameObject());
    world.Step();  // destruction happens at the end of the frame
    // If the slot still held the controller, the checks below would not be testing the case with
    // no controller.
    ASSERT_FALSE(GameplayManager::instance);
    // Its first frame wrote the counters; mark them again.
    coinText->SetText("coins");
    taskText->SetText("task");

    // The texts and the arrow outlive the controller here, so a stale pointer would show.
    SPP::SetPlayerCurrency(50);
    SPP::SetCurrentTask(6);
    EXPECT_EQ(SPP::PlayerCurrency(), 50);
    EXPECT_EQ(SPP::CurrentTask(), 6);
    EXPECT_EQ(coinText->text, "coins");
    EXPECT_EQ(taskText->text, "task");
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(StaticPlayerPrefsTest, MissingHudReferencesAreSkipped) {
    GameplayManager* gameplay = OpenGameplayScene();
    gameplay->coineText = nullptr;
    gameplay->taskNo = nullptr;
    // Three coins reach the arrow threshold, so the setter must get past the missing coin text and
    // still hide the arrow. The references are checked one by one, not as a group.
    SPP::SetPlayerCurrency(3);
    SPP::SetCurrentTask(1);
    EXPECT_EQ(SPP::PlayerCurrency(), 3);
    EXPECT_EQ(SPP::CurrentTask(), 1);
    EXPECT_FALSE(arrow->activeSelf());  // the arrow does not depend on the coin text

    // A destroyed arrow is skipped too.
    arrow->SetActive(true);
    world.Destroy(arrow);
    // Destroy takes effect at the end of the frame, so without this step the arrow would still
    // exist during the next write.
    world.Step();
    SPP::SetPlayerCurrency(4);
    EXPECT_EQ(SPP::PlayerCurrency(), 4);
}

TEST_F(StaticPlayerPrefsTest, WritesBecomeDurableOnlyAtSaveData) {
    testing::TempDir dir;
    PrefsStore onDisk;
    onDisk.LoadFromDir(dir.path());
    // Takes the place of the fixture's store, which was never given a directory to load from.
    PlayerPrefs::Use(&onDisk);
    // Loads a separate store from the same directory, so the result is what reached the disk and
    // not what onDisk holds in memory.
    auto reread = [&] {
        PrefsStore fresh;
        fresh.LoadFromDir(dir.path());
        return fresh.Values();
    };

    SPP::SetPlayerCurrency(20);
    SPP::SetSoundEnabled(false);
    EXPECT_TRUE(reread().empty());

    SPP::SaveData();
    auto saved = reread();
    EXPECT_EQ(saved["PlayerCurrency"], 20);
    EXPECT_EQ(saved["SoundEnabled"], 0);

    // An approval: the counter is flushed, the five coins that follow wait for a later flush.
    SPP::SetCustomersApproved(SPP::CustomersApproved() + 1);
    SPP::SaveData();
    // In memory the balance is now 20 + 5 = 25, but the last flush came before it, so the disk
    // still says 20 until the next SaveData.
    SPP::SetPlayerCurrency(SPP::PlayerCurrency() + 5);
    saved = reread();
    EXPECT_EQ(saved["CustomersApproved"], 1);
    EXPECT_EQ(saved["PlayerCurrency"], 20);

    SPP::SaveData();
    EXPECT_EQ(reread()["PlayerCurrency"], 25);
}

TEST_F(StaticPlayerPrefsTest, KeyHelpersSpellTheStoredKeys) {
    EXPECT_EQ(SPP::OwnedSkinKey(3), "OwnedSkins3");
    EXPECT_EQ(SPP::OwnedSkinKey(0), "OwnedSkins0");
    EXPECT_EQ(SPP::OwnedSkinKey(12), "OwnedSkins12");
    EXPECT_EQ(SPP::PlayerHandOwnedKey(0), "PlayerHand0");
    EXPECT_EQ(SPP::PlayerHandOwnedKey(10), "PlayerHand10");
    // The bare key is an entry of its own beside the numbered ones: "PlayerHand" must not be
    // confused with "PlayerHand0". Changing any of these spellings would cut existing saves off
    // from their values.
    EXPECT_STREQ(SPP::PlayerHandKey, "PlayerHand");
    EXPECT_STREQ(SPP::SelectedSkinKey, "SelectedSkin");
    EXPECT_EQ(SPP::PlayerHandDefault, 1);
    EXPECT_EQ(SPP::SelectedSkinDefault, 0);
}

TEST_F(StaticPlayerPrefsTest, ALaterControllerTakesTheSlotAndGetsTheUpdates) {
    OpenGameplayScene();
    // The second call overwrites coinText, taskText and arrow, so the first text has to be
    // remembered before it.
    Text* firstCoinText = coinText;
    GameplayManager* second = OpenGameplayScene();
    EXPECT_EQ(GameplayManager::instance.Get(), second);
    SPP::SetPlayerCurrency(9);
    EXPECT_EQ(coinText->text, "9");
    // The first controller is still alive, but updates go only to the one in the slot.
    EXPECT_EQ(firstCoinText->text, "coins");
}

}  // namespace
}  // namespace vr::game

namespace vr::game {
namespace {

TEST(StaticPlayerPrefsArithmetic, CoinsAndCountersHoldAtTheIntRangeInsteadOfWrapping) {
    struct Case {
        int balance;
        int add;
        int expected;
    };
    // Sums are held between 0 and INT_MAX: INT_MAX - 2 plus 5 stops at INT_MAX, and 30 - 40 gives
    // 0 instead of -10.
    const Case cases[] = {
        {10, 5, 15},     {INT_MAX - 2, 5, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}, {30, -20, 10},
        {30, -40, 0},  // never a debt
        {0, INT_MIN, 0},
    };
    PrefsStore store;
    PlayerPrefs::Use(&store);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.add));
        // The plain setter puts the starting balance in place, so a row does not depend on the
        // result of the one before.
        StaticPlayerPrefs::SetPlayerCurrency(c.balance);
        StaticPlayerPrefs::AddPlayerCurrency(c.add);
        EXPECT_EQ(StaticPlayerPrefs::PlayerCurrency(), c.expected);
    }
    PlayerPrefs::Use(nullptr);
    EXPECT_EQ(StaticPlayerPrefs::SaturatedSum(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(StaticPlayerPrefs::SaturatedSum(INT_MIN, -1), INT_MIN);
    // The floor at zero belongs to AddPlayerCurrency. SaturatedSum itself only guards the int
    // range and lets -2 through.
    EXPECT_EQ(StaticPlayerPrefs::SaturatedSum(-3, 1), -2);
}

}  // namespace
}  // namespace vr::game
