#pragma once
// The authored quest data: one AC_QuestData per quest, grouped in ordered packages.
#include <string>
#include <vector>

#include "game/shared/features.h"

namespace vr::game {

struct AC_QuestData {
    std::string questName;  // for authors only; never shown
    std::string questDescription;
    QuestObjectiveType objectiveType = QuestObjectiveType::PickItem;
    // Which tool a pick or a use must name; verdict quests ignore it.
    Features requiredItem = Features::Scanner;
    // Authored but not read by the progression: one matching report completes a quest, and
    // quests pay no coins.
    int requiredAmount = 1;
    bool givesReward = false;
    int rewardAmount = 0;

    template <class V>
    static void Fields(V& v, AC_QuestData& c) {
        v("questName", c.questName);
        v("questDescription", c.questDescription);
        v("objectiveType", c.objectiveType);
        v("requiredItem", c.requiredItem);
        v("requiredAmount", c.requiredAmount);
        v("givesReward", c.givesReward);
        v("rewardAmount", c.rewardAmount);
    }
};

struct QuestPackage {
    std::vector<AC_QuestData> quests;  // in play order; at least one

    template <class V>
    static void Fields(V& v, QuestPackage& c) {
        v("quests", c.quests);
    }
};

}  // namespace vr::game
