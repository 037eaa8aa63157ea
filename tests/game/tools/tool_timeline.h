#pragma once
// What the timed tool tests share: a clock measured from the moment of use, the notification box,
// a quest chain that counts reports, and a few checks of where the guard and his tool are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/quests/ac_quest_manager.h"
#include "platform/core/math.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game::testing {

// Times from a mark, so frame rounding does not pile up over a long sequence.
class Timeline {
public:
    explicit Timeline(World& world) : world_(world) {}
    void Mark() { mark_ = world_.time.time; }
    void At(double sinceMark) { world_.Advance(mark_ + sinceMark - world_.time.time); }
    double Since() const { return world_.time.time - mark_; }

private:
    World& world_;
    double mark_ = 0;
};

inline AC_QuestManager& Quests() {
    return *AC_QuestManager::instance.Get();
}
inline std::string Notice() {
    return Quests().notificationText->text;
}
inline void ClearNotice() {
    Quests().notificationText->SetText("");
    Quests().notificationIcon->SetSprite("");
}
inline bool NoticeWasPositive() {
    return Quests().notificationIcon->sprite == Quests().positiveIcon;
}

// `count` quests of the same kind, then one nobody completes: the quest index counts the reports.
inline void CountReports(QuestObjectiveType objective, Features feature, int count) {
    QuestPackage package;
    for (int i = 0; i < count; ++i) {
        AC_QuestData q;
        q.objectiveType = objective;
        q.requiredItem = feature;
        package.quests.push_back(q);
    }
    AC_QuestData never;
    never.objectiveType = QuestObjectiveType::PickItem;
    never.requiredItem = Features::none;
    package.quests.push_back(never);
    Quests().questPackages = {package};
}
inline int Reports() {
    return Quests().CurrentQuestIndex();
}

// q and -q are the same turn.
inline bool SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-3f) {
    return std::abs(glm::dot(glm::normalize(a), glm::normalize(b))) > 1.0f - tolerance;
}

// Hands empty and the aim looking for tools again.
inline bool Aiming(const PlayerDetection& d) {
    return d.isDetecting && !d.isPickingItem && !d.isUsingItem;
}

}  // namespace vr::game::testing
