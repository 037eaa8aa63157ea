// Quest progression on the real gameplay scene: which reports complete the current quest, how a
// finished package moves the stored task index, and where the chain goes after its last package.
#include <gtest/gtest.h>

#include <set>

#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/text.h"
#include "tests/game/quests/quest_scene.h"
#include "tests/platform/prefs/temp_dir.h"

namespace vr::game {
namespace {

using testing::MakeQuest;
using testing::QuestScene;
using testing::QuestSceneOptions;
using Obj = QuestObjectiveType;
using SPP = StaticPlayerPrefs;

// Expected texts come from the authored packages themselves, so editing a quest's wording in the
// scene does not break this test.
TEST(QuestStart, TheStoredTaskIndexPicksThePackageAndItsFirstQuestIsShown) {
    // The packages are copied out of a scene that ends with the inner block. A manager still alive
    // would keep hold of AC_QuestManager::instance, and the scenes in the loop below could then be
    // handed the wrong one.
    std::vector<QuestPackage> packages;
    {
        QuestScene fresh;
        ASSERT_TRUE(fresh.quests);
        packages = fresh.quests->questPackages;
    }
    // With at least three packages, the indexes 0, 1 and size - 1 are three different ones; with
    // two, the last would repeat index 1.
    ASSERT_GE(packages.size(), 3u);
    for (int task : {0, 1, static_cast<int>(packages.size()) - 1}) {
        SCOPED_TRACE(task);
        QuestScene scene(QuestSceneOptions{}.Task(task));
        EXPECT_EQ(scene.quests->CurrentPackageIndex(), task);
        EXPECT_EQ(scene.quests->CurrentQuestIndex(), 0);
        EXPECT_EQ(scene.Shown(), packages[task].quests[0].questDescription);
        ASSERT_TRUE(scene.quests->questPanel);
        EXPECT_TRUE(scene.quests->questPanel->activeSelf());
        ASSERT_TRUE(scene.quests->questStepText);
        // The step text counts from one while the quest index counts from zero: quest 0 of a
        // two-quest package reads "1/2".
        EXPECT_EQ(scene.quests->questStepText->text, "1/" + std::to_string(packages[task].quests.size()));
    }
}

// Index 5 names no package when there are three, so the start depends on the world's seed. The
// drawn package is not written back: the stored number keeps counting finished packages.
TEST(QuestStart, PastTheLastPackageTheStartIsDrawnAndTheStoredIndexIsKept) {
    std::set<int> starts;
    // The seeds are fixed, so a failing draw comes back on the next run with the same number.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        QuestScene scene(QuestSceneOptions{}.Task(5).Seed(seed).Packages(3));
        const int package = scene.quests->CurrentPackageIndex();
        ASSERT_GE(package, 0);
        ASSERT_LT(package, 3);
        EXPECT_EQ(scene.Shown(), "P" + std::to_string(package) + " pick");
        EXPECT_EQ(SPP::CurrentTask(), 5);
        starts.insert(package);

        // MakeQuest asks for the Scanner unless told otherwise, so this report fits the first
        // quest of whichever package was drawn.
        scene.quests->UpdateQuestProgress(Obj::PickItem, Features::Scanner);
        EXPECT_EQ(SPP::CurrentTask(), 5) << "progress inside a package is not stored";
        scene.quests->UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);
        // The count goes from 5 to 6 whatever was drawn. Storing the drawn index plus one would
        // give 1, 2 or 3 and send the player back into the chain.
        EXPECT_EQ(SPP::CurrentTask(), 6);
    }
    // A draw stuck on one package, or one that leaves out the first or the last, ends with fewer
    // than three entries in the set.
    EXPECT_EQ(starts.size(), 3u) << "every package should be a possible start";
}

// One two-quest package; the first quest is the case's, the report either moves on to "next" or not.
struct MatchCase {
    const char* name;
    AC_QuestData quest;
    bool verdict;  // reported through UpdateQuestProgressWithoutNotification
    Obj reported;
    // Not used when verdict is true, because that report carries an objective and no tool.
    Features feature;
    bool completes;
};

// Use and pick quests need both the objective and the tool to agree, while a verdict is compared
// by objective alone. Each case runs in a scene of its own, so progress made by one cannot help
// the next.
TEST(QuestMatching, AReportCompletesTheQuestOnlyWhenObjectiveAndToolMatch) {
    // The mismatches change one thing at a time, tool or objective, so a failure shows which
    // comparison was lost. The last case asks for an amount of 3 and is completed by a single
    // report: progression does not count up to the amount.
    const MatchCase cases[] = {
        {"same use", MakeQuest("q", Obj::UseItem, Features::Razor), false, Obj::UseItem, Features::Razor,
         true},
        {"other tool", MakeQuest("q", Obj::UseItem, Features::Razor), false, Obj::UseItem,
         Features::HaireMachine, false},
        {"pick for a use quest", MakeQuest("q", Obj::UseItem, Features::Razor), false, Obj::PickItem,
         Features::Razor, false},
        {"same pick", MakeQuest("q", Obj::PickItem, Features::JetBag), false, Obj::PickItem, Features::JetBag,
         true},
        {"use for a pick quest", MakeQuest("q", Obj::PickItem, Features::JetBag), false, Obj::UseItem,
         Features::JetBag, false},
        {"approval ignores tool and amount", MakeQuest("q", Obj::ApproveCustomer, Features::Helmet, 3), true,
         Obj::ApproveCustomer, Features::none, true},
        {"rejection for an approval quest", MakeQuest("q", Obj::ApproveCustomer), true, Obj::RejectCustomer,
         Features::none, false},
        {"rejection", MakeQuest("q", Obj::RejectCustomer, Features::BaseballBat), true, Obj::RejectCustomer,
         Features::none, true},
        {"approval for a use quest", MakeQuest("q", Obj::UseItem), true, Obj::ApproveCustomer, Features::none,
         false},
        {"amount 3 completes on the first use", MakeQuest("q", Obj::UseItem, Features::Knucle, 3), false,
         Obj::UseItem, Features::Knucle, true},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The swap has to come before the manager's first frame, which picks the quest to show.
        // Capturing c by reference works because the QuestScene constructor runs the callback
        // before it returns.
        QuestScene scene(QuestSceneOptions{}.BeforeStart([&](AC_QuestManager& q) {
            q.questPackages = {QuestPackage{{c.quest, MakeQuest("next", Obj::RejectCustomer)}}};
        }));
        ASSERT_EQ(scene.Shown(), "q");
        if (c.verdict)
            scene.quests->UpdateQuestProgressWithoutNotification(c.reported);
        else
            scene.quests->UpdateQuestProgress(c.reported, c.feature, true, "He is hurt");
        // Some time passes before the checks, so a box or a sound that starts a little after the
        // report is caught too.
        scene.world.Advance(0.1);
        // In the "rejection" case the same report would also fit "next". Index 1 there shows that
        // one report completes one quest and does not run on into the following one.
        EXPECT_EQ(scene.quests->CurrentQuestIndex(), c.completes ? 1 : 0);
        EXPECT_EQ(scene.Shown(), c.completes ? "next" : "q");
        // Neither path opens the notification box or makes a sound of its own.
        EXPECT_FALSE(scene.NotificationOpen());
        EXPECT_TRUE(scene.sounds()->plays().empty());
        // A completed first quest still leaves "next" open, so no case finishes its package and
        // the stored index stays at 0.
        EXPECT_EQ(SPP::CurrentTask(), 0);
    }
}

TEST(QuestMatching, TheAuthoredFirstPackageIsPickThenUseTheScanner) {
    QuestScene scene;
    AC_QuestManager& q = *scene.quests;
    // Two near misses: the right objective with another tool, then a verdict while a pick is asked
    // for. Neither may move the quest.
    q.UpdateQuestProgress(Obj::PickItem, Features::XrayScanner);
    q.UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);
    EXPECT_EQ(q.CurrentQuestIndex(), 0);

    q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
    EXPECT_EQ(q.CurrentQuestIndex(), 1);
    // A second pick of the scanner belongs to no quest now.
    q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
    EXPECT_EQ(q.CurrentQuestIndex(), 1);
    EXPECT_EQ(SPP::CurrentTask(), 0);

    q.UpdateQuestProgress(Obj::UseItem, Features::Scanner);
    // This was the second and last quest of package 0, so the stored index and the current package
    // both go from 0 to 1.
    EXPECT_EQ(SPP::CurrentTask(), 1);
    EXPECT_EQ(q.CurrentPackageIndex(), 1);
    EXPECT_EQ(scene.Shown(), q.questPackages[1].quests[0].questDescription);
}

TEST(QuestPackageCompletion, StoresAndFlushesTheIndexShowsTheNextPackageAndCelebrates) {
    // Declared before the scene so that it is destroyed after it: the world keeps its preferences
    // in this folder.
    vr::testing::TempDir dir;
    // Task 1 of 3 leaves package 2 still to come, so the next package follows in order and is not
    // drawn.
    QuestScene scene(QuestSceneOptions{}.Task(1).DataDir(dir.path().string()).Packages(3));
    AC_QuestManager& q = *scene.quests;
    ASSERT_EQ(scene.Shown(), "P1 pick");
    ASSERT_TRUE(q.audioSource && q.extraAudioSource && q.successParticle);
    // The checks below need two sources: the main one must be silent while the extra one is
    // already playing.
    ASSERT_NE(q.audioSource.Get(), q.extraAudioSource.Get());

    q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
    EXPECT_EQ(scene.Shown(), "P1 approve");
    q.UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);

    // At once: the next package's first quest, the index stored and on disk, the HUD's task number.
    EXPECT_EQ(scene.Shown(), "P2 pick");
    EXPECT_EQ(q.CurrentPackageIndex(), 2);
    EXPECT_EQ(q.CurrentQuestIndex(), 0);
    EXPECT_EQ(SPP::CurrentTask(), 2);
    EXPECT_FALSE(PlayerPrefs::Current().HasPendingChanges());
    // A second store reads the file afresh, so the check cannot be satisfied by the value held in
    // memory. The fallback of -1 is no valid index and would show a missing key.
    PrefsStore onDisk;
    ASSERT_TRUE(onDisk.LoadFromDir(dir.path()));
    EXPECT_EQ(onDisk.GetInt("PlayerTasks", -1), 2);
    GameObject* taskNo = scene.world.Find("HUD/TaskBadge/TaskNo");
    ASSERT_TRUE(taskNo && taskNo->GetComponent<Text>());
    EXPECT_EQ(taskNo->GetComponent<Text>()->text, "2");
    // The finished package had index 1; the message counts from one and calls it 2.
    EXPECT_TRUE(Log::Contains("\U0001F3C6 Completed Quest Package 2"));

    // Applause and confetti now, on the extra channel; the playful sound half a second later on the main one.
    EXPECT_TRUE(q.successParticle->isPlaying());
    EXPECT_EQ(scene.sounds()->Count("applause"), 1);
    EXPECT_TRUE(q.extraAudioSource->isPlaying());
    // The two steps fall on either side of the delay: 0.45 s is just short of it, and 0.45 + 0.1 =
    // 0.55 s just past.
    scene.world.Advance(0.45);
    EXPECT_EQ(scene.sounds()->Count("completion"), 0);
    EXPECT_FALSE(q.audioSource->isPlaying());
    scene.world.Advance(0.1);
    EXPECT_EQ(scene.sounds()->Count("completion"), 1);
    EXPECT_TRUE(q.audioSource->isPlaying());
}

// Finishing package 2 of 3 stores 3, which names no package, so the next one is drawn from 0 to 2.
TEST(QuestPackageCompletion, AfterTheLastPackageEveryCompletionDrawsAPackageAndTheIndexKeepsCounting) {
    std::set<int> next;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        QuestScene scene(QuestSceneOptions{}.Task(2).Seed(seed).Packages(3));
        AC_QuestManager& q = *scene.quests;
        ASSERT_EQ(q.CurrentPackageIndex(), 2);
        q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
        q.UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);
        EXPECT_EQ(SPP::CurrentTask(), 3);
        const int drawn = q.CurrentPackageIndex();
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, 3);
        EXPECT_EQ(scene.Shown(), "P" + std::to_string(drawn) + " pick");
        next.insert(drawn);

        // The index goes on past the package count; nothing announces an end.
        q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
        // The drawn package has the same two steps as the others, so the same pair of reports
        // finishes it and takes the index from 3 to 4.
        q.UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);
        EXPECT_EQ(SPP::CurrentTask(), 4);
        EXPECT_TRUE(q.questPanel->activeSelf());
    }
    EXPECT_EQ(next.size(), 3u) << "the package just finished may come again, and so may the others";
}

// With one package the draw can give 0 alone. The stored index still rises to 1, 2 and 3 while "P0
// pick" returns each round.
TEST(QuestPackageCompletion, ASinglePackageChainRepeatsItself) {
    QuestScene scene(QuestSceneOptions{}.Packages(1));
    AC_QuestManager& q = *scene.quests;
    for (int round = 1; round <= 3; ++round) {
        q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
        q.UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);
        EXPECT_EQ(SPP::CurrentTask(), round);
        EXPECT_EQ(scene.Shown(), "P0 pick");
    }
}

TEST(QuestFailures, ASecondManagerLeavesTheSlotToTheFirstUntilItIsGone) {
    QuestScene scene;
    AC_QuestManager* first = scene.quests;
    GameObject* other = scene.world.CreateObject("OtherQuests");
    other->AddComponent<AC_QuestManager>();
    EXPECT_EQ(AC_QuestManager::instance.Get(), first);

    // A frame runs between the destruction and the new manager, so the slot is free when that one
    // is added. From here on first and scene.quests may point to a destroyed object and must not
    // be followed.
    scene.world.Destroy(first->gameObject());
    scene.world.Step();
    GameObject* late = scene.world.CreateObject("LateQuests");
    auto* third = late->AddComponent<AC_QuestManager>();
    // The second manager, turned away while the first held the slot, does not inherit it; the next
    // one created does.
    EXPECT_EQ(AC_QuestManager::instance.Get(), third);
}

TEST(QuestFailures, WithoutPackagesThePanelIsHiddenReportsAreIgnoredAndNotificationsStillWork) {
    QuestScene scene(QuestSceneOptions{}.BeforeStart([](AC_QuestManager& q) {
        q.questPackages.clear();
        // The panel is switched on by hand, so finding it hidden later proves that the manager's
        // start hid it.
        if (q.questPanel) q.questPanel->SetActive(true);
    }));
    AC_QuestManager& q = *scene.quests;
    EXPECT_TRUE(Log::Contains("\u26A0\uFE0F No quest packages found!", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("\u26A0\uFE0F No quest packages available!", LogLevel::Warning));
    EXPECT_FALSE(q.questPanel->activeSelf());

    q.UpdateQuestProgress(Obj::PickItem, Features::Scanner);
    q.UpdateQuestProgressWithoutNotification(Obj::ApproveCustomer);
    EXPECT_EQ(SPP::CurrentTask(), 0);
    // Zero is also the answer when there are no packages, so code that uses the index must check
    // questPackages for emptiness first.
    EXPECT_EQ(q.CurrentPackageIndex(), 0);

    q.ShowNotification(true, "still here");
    EXPECT_TRUE(scene.NotificationOpen());
}

}  // namespace
}  // namespace vr::game
