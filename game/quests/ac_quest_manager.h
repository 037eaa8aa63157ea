#pragma once
// The quest chain of the gameplay scene: the current package comes from the stored task index, the
// current quest's description stands in the quest panel, and the first matching report completes
// it. A finished package bumps the stored index, is celebrated, and the next package starts.
// Also owns the notification box and the scene's two general one-shot audio channels.
#include <string>
#include <vector>

#include "game/quests/quest_data.h"
#include "game/shared/features.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle_burst.h"

namespace vr::game {

class AC_QuestManager : public Component {
public:
    // The scene's quest manager; false once its scene is gone.
    static inline Ref<AC_QuestManager> instance;

    std::vector<QuestPackage> questPackages;
    Ref<Text> questDescriptionText;
    Ref<GameObject> questPanel;
    std::string playfullCompletionSound = "completion";
    std::string crowdAplauseSound = "applause";
    Ref<AudioSource> extraAudioSource;
    Ref<UIParticleBurst> successParticle;
    Ref<GameObject> notificationPanel;
    Ref<Text> notificationText;
    Ref<Image> notificationIcon;
    std::string positiveIcon = "check";
    std::string negativeIcon = "cross";
    std::string success = "notification_success";
    std::string wrong = "notification_wrong";
    Ref<AudioSource> audioSource;
    // Left unset in content, the two channels are this object's own two sources, in order
    // (audioSource first), which is also how the gameplay controller finds them.

    // Looks only: the disc behind the icon takes the verdict's colour, so the box reads at a glance;
    // the quest panel's step counter reads "2/3".
    Ref<Image> notificationBadge;
    Color positiveColor{0.16f, 0.82f, 0.42f, 1};
    Color negativeColor{0.93f, 0.23f, 0.29f, 1};
    Ref<Text> questStepText;

    static constexpr float kNotificationTime = 3.0f;
    static constexpr float kFunSoundDelay = 0.5f;

    void Awake() override;
    void Start() override;

    // A pick-up or a tool's effect: completes the current quest when both objective and tool match.
    // `success` and `message` do not change progression.
    void UpdateQuestProgress(QuestObjectiveType completedObjective, Features questFeature,
                             bool success = false, const std::string& message = "");
    // A verdict: completes the current quest when the objective matches, whatever its tool.
    void UpdateQuestProgressWithoutNotification(QuestObjectiveType completedObjective);
    // The notification box with a tick or a cross and its sound, closed 3 s later.
    void ShowNotification(bool isPositive, const std::string& message);

    int CurrentPackageIndex() const { return currentPackageIndex; }
    int CurrentQuestIndex() const { return currentQuestIndex; }
    // The quest now waiting, or nullptr when there is none.
    const AC_QuestData* CurrentQuest() const;

    template <class V>
    static void Fields(V& v, AC_QuestManager& c) {
        v("questPackages", c.questPackages);
        v("questDescriptionText", c.questDescriptionText);
        v("questPanel", c.questPanel);
        v("playfullCompletionSound", c.playfullCompletionSound);
        v("crowdAplauseSound", c.crowdAplauseSound);
        v("extraAudioSource", c.extraAudioSource);
        v("successParticle", c.successParticle);
        v("notificationPanel", c.notificationPanel);
        v("notificationText", c.notificationText);
        v("notificationIcon", c.notificationIcon);
        v("positiveIcon", c.positiveIcon);
        v("negativeIcon", c.negativeIcon);
        v("success", c.success);
        v("wrong", c.wrong);
        v("audioSource", c.audioSource);
        v("notificationBadge", c.notificationBadge);
        v("positiveColor", c.positiveColor);
        v("negativeColor", c.negativeColor);
        v("questStepText", c.questStepText);
    }

private:
    void LoadQuestProgress();
    void ShowCurrentQuest();
    void CompleteQuest();
    void CompleteQuestPackage();
    void playFunCompletionSound();
    Routine HideNotification();
    // A uniformly drawn package position, for a player past the end of the chain.
    int RandomPackage() const;

    int currentPackageIndex = 0;
    int currentQuestIndex = 0;
};

}  // namespace vr::game
