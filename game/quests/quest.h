#pragma once
// A quest as a counted record. The progression works on AC_QuestData directly and never builds
// these; they stay for tools that want a running count.
#include <string>
#include <utility>

#include "game/shared/features.h"

namespace vr::game {

struct Quest {
    std::string questName;
    std::string questDescription;
    QuestObjectiveType objectiveType = QuestObjectiveType::PickItem;
    int requiredAmount = 1;
    int currentAmount = 0;
    bool givesReward = false;
    int rewardAmount = 0;
    bool isCompleted = false;
    Features itemType = Features::Scanner;  // the constructor leaves it at the first kind

    Quest(std::string name, std::string description, QuestObjectiveType type, int required, bool reward,
          int rewardAmt)
        : questName(std::move(name)),
          questDescription(std::move(description)),
          objectiveType(type),
          requiredAmount(required),
          givesReward(reward),
          rewardAmount(rewardAmt) {}

    bool CheckCompletion() const { return currentAmount >= requiredAmount; }
};

}  // namespace vr::game
