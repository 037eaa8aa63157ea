/*
 * Leads the player through one package of quests at a time. Start turns the stored task index into
 * a package, and reports are then checked against CurrentQuest, the bounds-checked lookup; a match
 * moves currentQuestIndex on. Passing the last quest of a package raises and saves the task index,
 * picks the next package and shows its first quest. The notification box runs beside this chain
 * and shares only audioSource with it.
 */
#include "game/quests/ac_quest_manager.h"

#include "game/state/static_player_prefs.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/panel_animator.h"

namespace vr::game {

namespace {
// Non-negative remainder, so a damaged stored index still names a package.
int Wrap(int value, int count) {
    // In C++ the remainder keeps the sign of the left operand: -1 with a count of 3 gives -1, then
    // 2 after the addition, and the last remainder leaves 2. The count must not be zero; callers
    // get here only with at least one package.
    return ((value % count) + count) % count;
}

// Re-plays a panel's entry when its content changes while it is already on screen.
void Pop(GameObject* panel) {
    if (!panel || !panel->activeInHierarchy()) return;
    if (auto* animator = panel->GetComponent<PanelAnimator>()) animator->Restart();
}
}  // namespace

void AC_QuestManager::Awake() {
    // Only an empty slot is taken: a stale holder from a closed scene tests false.
    if (!instance) instance = Self<AC_QuestManager>();
    // Each slot is filled on its own, by position: if audioSource is authored and extraAudioSource
    // is not, the extra one still takes the second source, not the first.
    auto sources = gameObject()->GetComponents<AudioSource>();
    if (!audioSource && sources.size() > 0) audioSource = Ref<AudioSource>(sources[0]);
    if (!extraAudioSource && sources.size() > 1) extraAudioSource = Ref<AudioSource>(sources[1]);
}

void AC_QuestManager::Start() {
    LoadQuestProgress();
    ShowCurrentQuest();
}

// The pointer leads into questPackages, so it must not be kept across a change to that vector. An
// empty package gives nullptr too, because index 0 already fails the size test.
const AC_QuestData* AC_QuestManager::CurrentQuest() const {
    if (currentPackageIndex < 0 || currentPackageIndex >= static_cast<int>(questPackages.size()))
        return nullptr;
    const auto& quests = questPackages[currentPackageIndex].quests;
    if (currentQuestIndex < 0 || currentQuestIndex >= static_cast<int>(quests.size())) return nullptr;
    return &quests[currentQuestIndex];
}

int AC_QuestManager::RandomPackage() const {
    return world().random.Range(0, static_cast<int>(questPackages.size()));
}

void AC_QuestManager::LoadQuestProgress() {
    if (questPackages.empty()) {
        Log::Error("\u26A0\uFE0F No quest packages found!");
        return;
    }
    const int count = static_cast<int>(questPackages.size());
    // With four packages, a stored 2 opens package 2, a stored -1 wraps to package 3, and a stored
    // 4 or more is drawn at random.
    const int task = StaticPlayerPrefs::CurrentTask();
    // Past the end of the chain every package is drawn at random.
    currentPackageIndex = task < count ? Wrap(task, count) : RandomPackage();
    // Only the package is restored; the position inside it is not stored, so a package left half
    // done starts again from its first quest.
    currentQuestIndex = 0;
}

void AC_QuestManager::ShowCurrentQuest() {
    if (questPackages.empty()) {
        Log::Warning("\u26A0\uFE0F No quest packages available!");
        if (questPanel) questPanel->SetActive(false);
        return;
    }
    const AC_QuestData* quest = CurrentQuest();
    if (!quest) return;  // an empty package: outside what content may author
    if (questDescriptionText) questDescriptionText->SetText(quest->questDescription);
    if (questStepText) {
        const size_t total = questPackages[currentPackageIndex].quests.size();
        questStepText->SetText(std::to_string(currentQuestIndex + 1) + "/" + std::to_string(total));
    }
    if (questPanel) {
        // Has to be read before SetActive, after which it would be true every time and a panel
        // just being opened would have its entry restarted as well.
        const bool wasShown = questPanel->activeSelf();
        questPanel->SetActive(true);
        if (wasShown) Pop(questPanel.Get());
    }
}

void AC_QuestManager::UpdateQuestProgress(QuestObjectiveType completedObjective, Features questFeature,
                                          bool /*success*/, const std::string& /*message*/) {
    const AC_QuestData* quest = CurrentQuest();
    if (!quest) return;
    // A report that does not match is dropped, not remembered: a later quest's action done early
    // has to be done again when its turn comes.
    if (quest->objectiveType == completedObjective && quest->requiredItem == questFeature) CompleteQuest();
}

void AC_QuestManager::UpdateQuestProgressWithoutNotification(QuestObjectiveType completedObjective) {
    const AC_QuestData* quest = CurrentQuest();
    if (!quest) return;
    if (quest->objectiveType == completedObjective) CompleteQuest();
}

void AC_QuestManager::CompleteQuest() {
    // Callers have checked CurrentQuest, so the package index is valid here. Finishing the third
    // of three quests raises the index from 2 to 3, which is past the end until
    // CompleteQuestPackage sets it back to 0.
    ++currentQuestIndex;
    if (currentQuestIndex < static_cast<int>(questPackages[currentPackageIndex].quests.size()))
        ShowCurrentQuest();
    else
        CompleteQuestPackage();
}

void AC_QuestManager::CompleteQuestPackage() {
    Log::Info("\U0001F3C6 Completed Quest Package {0}", currentPackageIndex + 1);
    // The value from before the raise decides what follows. With four packages, an old 2 opens
    // package 3, while an old 3 has just finished the chain and leads to a random draw. The
    // comparison also keeps old + 1 from overflowing.
    const int old = StaticPlayerPrefs::CurrentTask();
    const int count = static_cast<int>(questPackages.size());
    StaticPlayerPrefs::SetCurrentTask(StaticPlayerPrefs::SaturatedSum(old, 1));
    // In order while the chain lasts; after its last package, any package again (even the same).
    currentPackageIndex = old < count - 1 ? Wrap(old + 1, count) : RandomPackage();
    currentQuestIndex = 0;
    StaticPlayerPrefs::SaveData();
    ShowCurrentQuest();
    if (successParticle) successParticle->Play();
    if (extraAudioSource) extraAudioSource->PlayOneShot(crowdAplauseSound);
    // The applause plays on the other source, and this second sound joins it half a second later.
    Invoke("playFunCompletionSound", kFunSoundDelay, [this] { playFunCompletionSound(); });
}

void AC_QuestManager::playFunCompletionSound() {
    if (audioSource) audioSource->PlayOneShot(playfullCompletionSound);
}

void AC_QuestManager::ShowNotification(bool isPositive, const std::string& message) {
    if (notificationPanel) {
        const bool wasShown = notificationPanel->activeSelf();
        notificationPanel->SetActive(true);
        if (wasShown) Pop(notificationPanel.Get());
    }
    if (notificationText) notificationText->SetText(message);
    if (notificationIcon) notificationIcon->SetSprite(isPositive ? positiveIcon : negativeIcon);
    if (notificationBadge) notificationBadge->SetColor(isPositive ? positiveColor : negativeColor);
    // Here success and wrong are the names of sounds, not flags.
    if (audioSource) audioSource->PlayOneShot(isPositive ? success : wrong);
    // Never cancelled: an earlier box's timer may close a later one early.
    StartRoutine(HideNotification());
}

Routine AC_QuestManager::HideNotification() {
    co_await WaitForSeconds(kNotificationTime);
    // Tested again after the wait, since the panel may have gone in those three seconds.
    if (notificationPanel) notificationPanel->SetActive(false);
}

}  // namespace vr::game
