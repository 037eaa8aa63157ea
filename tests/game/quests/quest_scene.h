#pragma once
// The real gameplay scene on a headless world, stopped between loading and the first frame so a
// test can store a task index or swap the authored packages before the quest manager starts.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"

namespace vr::game::testing {

struct QuestSceneOptions {
    int storedTask = 0;
    uint64_t seed = 1;
    std::string dataDir;  // empty: preferences in memory
    // Runs after the scene is loaded and before the manager's first frame.
    std::function<void(AC_QuestManager&)> beforeStart;

    QuestSceneOptions& Task(int t) {
        storedTask = t;
        return *this;
    }
    QuestSceneOptions& Seed(uint64_t s) {
        seed = s;
        return *this;
    }
    QuestSceneOptions& DataDir(std::string d) {
        dataDir = std::move(d);
        return *this;
    }
    QuestSceneOptions& BeforeStart(std::function<void(AC_QuestManager&)> f) {
        beforeStart = std::move(f);
        return *this;
    }
    // Replaces the authored chain with TwoStepPackages(count).
    QuestSceneOptions& Packages(int count);
};

class QuestScene {
public:
    explicit QuestScene(const QuestSceneOptions& options = {})
        : world(WorldOptions{options.seed, options.dataDir}) {
        Log::Clear();
        Network::SetOverride(true);
        StaticPlayerPrefs::SetCurrentTask(options.storedTask);
        LoadResult loaded = SceneManager::Of(world)->LoadSceneNow("Gameplay");
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        quests = AC_QuestManager::instance.Get();
        if (!quests) {
            ADD_FAILURE() << "the gameplay scene has no quest manager";
            return;
        }
        if (options.beforeStart) options.beforeStart(*quests);
        world.Step();  // the manager's Start
        sounds()->Clear();
    }
    ~QuestScene() { Network::SetOverride(std::nullopt); }

    HeadlessAudioBackend* sounds() { return AudioSystem::Of(world).recorder(); }
    std::string Shown() const {
        return quests && quests->questDescriptionText ? quests->questDescriptionText->text : "<no text>";
    }
    bool NotificationOpen() const {
        return quests->notificationPanel && quests->notificationPanel->activeSelf();
    }

    GameWorld world;
    AC_QuestManager* quests = nullptr;
};

// A quest with just what progression reads.
inline AC_QuestData MakeQuest(std::string description, QuestObjectiveType type,
                              Features item = Features::Scanner, int requiredAmount = 1) {
    AC_QuestData q;
    q.questName = description;
    q.questDescription = std::move(description);
    q.objectiveType = type;
    q.requiredItem = item;
    q.requiredAmount = requiredAmount;
    return q;
}

// `count` packages of two quests each: "P<n> pick" (PickItem Scanner), then "P<n> approve".
inline std::vector<QuestPackage> TwoStepPackages(int count) {
    std::vector<QuestPackage> out(count);
    for (int i = 0; i < count; ++i) {
        const std::string p = "P" + std::to_string(i);
        out[i].quests = {MakeQuest(p + " pick", QuestObjectiveType::PickItem),
                         MakeQuest(p + " approve", QuestObjectiveType::ApproveCustomer)};
    }
    return out;
}

inline QuestSceneOptions& QuestSceneOptions::Packages(int count) {
    return BeforeStart([count](AC_QuestManager& q) { q.questPackages = TwoStepPackages(count); });
}

}  // namespace vr::game::testing
