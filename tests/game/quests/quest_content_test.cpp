// The authored quest chain as shipped: it must start with the obvious steps and, before it ends,
// have sent the player through every tool on the table and both verdicts.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/quests/quest_scene.h"

namespace vr::game {
namespace {

using testing::QuestScene;
using Obj = QuestObjectiveType;

TEST(QuestContent, TheChainOpensWithTheScannerAndCoversEveryTableToolAndBothVerdicts) {
    QuestScene scene;
    const auto& packages = scene.quests->questPackages;
    ASSERT_GE(packages.size(), 8u);

    const AC_QuestData& first = packages[0].quests.at(0);
    EXPECT_EQ(first.objectiveType, Obj::PickItem);
    EXPECT_EQ(first.requiredItem, Features::Scanner);
    EXPECT_LE(packages[0].quests.size(), 3u) << "the first package should be short";

    std::set<Features> used;
    std::set<Features> picked;
    std::set<Obj> verdicts;
    for (size_t p = 0; p < packages.size(); ++p) {
        SCOPED_TRACE(p);
        ASSERT_FALSE(packages[p].quests.empty());
        for (size_t i = 0; i < packages[p].quests.size(); ++i) {
            const AC_QuestData& q = packages[p].quests[i];
            EXPECT_FALSE(q.questDescription.empty());
            EXPECT_LE(q.questDescription.size(), 44u) << q.questDescription << " takes more than one line";
            if (q.objectiveType == Obj::UseItem) used.insert(q.requiredItem);
            if (q.objectiveType == Obj::PickItem) picked.insert(q.requiredItem);
            if (q.objectiveType == Obj::ApproveCustomer || q.objectiveType == Obj::RejectCustomer)
                verdicts.insert(q.objectiveType);
            // The bat reports its use twice; one swing must not finish two quests.
            if (i > 0) {
                const AC_QuestData& before = packages[p].quests[i - 1];
                EXPECT_FALSE(
                    before.objectiveType == q.objectiveType && before.requiredItem == q.requiredItem &&
                    q.objectiveType != Obj::ApproveCustomer && q.objectiveType != Obj::RejectCustomer)
                    << "two identical quests in a row: " << q.questDescription;
            }
        }
    }
    // The stamps hand out verdicts rather than reporting a use, so a pick stands for them.
    for (Features tool : {Features::Scanner, Features::XrayScanner, Features::Headphone, Features::Facelock,
                          Features::HorseMask, Features::DrunkMeter, Features::FeverChecker, Features::Helmet,
                          Features::BoxingGlove, Features::Knucle, Features::BaseballBat, Features::Razor,
                          Features::HaireMachine, Features::JetBag})
        EXPECT_TRUE(used.count(tool))
            << "no quest uses " << EnumNames<Features>::names[static_cast<int>(tool)];
    EXPECT_TRUE(picked.count(Features::ApprovalStamp));
    EXPECT_TRUE(picked.count(Features::RejectionStamp));
    EXPECT_EQ(verdicts.size(), 2u);
}

}  // namespace
}  // namespace vr::game
