/*
 * Shows short texts through UI objects wired in the scene. The three public message calls differ
 * only in colour and meet in ShowMessageToUser, which switches the panel on and starts the routine
 * that hides it. The objective calls write their text at once and leave switching the panel on to
 * a delayed Invoke. Start queues the first objective along that same route.
 */
#include "game/feedback/message_manager.h"

#include "platform/core/world.h"
#include "platform/ui/panel_animator.h"

namespace vr::game {

void MessageManager::Awake() {
    // One per scene: a second copy removes itself.
    if (instance) {
        world().Destroy(gameObject());
        // Without this return the copy being destroyed would take over `instance`.
        return;
    }
    instance = Self<MessageManager>();
}

void MessageManager::Start() {
    Invoke("firstObjectivePanelShow", kFirstObjectiveDelay, [this] { firstObjectivePanelShow(); });
}

void MessageManager::ShowMessage(const std::string& message) {
    ShowMessageToUser(message, Color{1, 1, 1, 1});
}
void MessageManager::ShowWarning(const std::string& message) {
    ShowMessageToUser(message, Color{1, 0, 0, 1});
}
void MessageManager::ShowCompleteMessage(const std::string& message) {
    ShowMessageToUser(message, Color{0, 1, 0, 1});
}

void MessageManager::OpenObjectivePanel(const std::string& objectiveMessage, float delayTime) {
    Invoke("StartingObjectivPanelWithDelay", delayTime, [this] { StartingObjectivPanelWithDelay(); });
    // The text changes now; the panel shows only after the delay.
    if (objectiveText) objectiveText->SetText(objectiveMessage);
}

void MessageManager::OpenBigObjectivePanel(const std::string& objectiveMessage, float delayTime) {
    if (bigObjectiveText) bigObjectiveText->SetText(objectiveMessage);
    Invoke("TurnOnBigObjectiveAfterDelay", delayTime, [this] { TurnOnBigObjectiveAfterDelay(); });
}

void MessageManager::firstObjectivePanelShow() {
    // This delay adds to the one in Start: 2.0 + 0.5, so the panel appears about 2.5 s after
    // Start.
    OpenObjectivePanel("Complete the task!", 0.5f);
}

void MessageManager::StartingObjectivPanelWithDelay() {
    if (!objPanel) return;
    objPanel->SetActive(true);
    // The animator is optional: a panel without one is just switched on.
    if (auto* animator = objPanel->GetComponent<PanelAnimator>()) animator->Restart();
}

void MessageManager::TurnOnBigObjectiveAfterDelay() {
    if (bigObjectivePanel) bigObjectivePanel->SetActive(true);
}

void MessageManager::ShowMessageToUser(const std::string& message, Color textColor) {
    // Both are needed; with either missing nothing is shown and no hide timer starts.
    if (!messagePanel || !messageText) return;
    messagePanel->SetActive(true);
    messageText->SetText(message);
    messageText->SetColor(textColor);
    // Never cancelled: an earlier message's timer may hide a later message early.
    StartRoutine(HideMessage());
}

Routine MessageManager::HideMessage() {
    co_await WaitForSeconds(kMessageTime);
    // Tested again because the panel may have gone during the wait.
    if (messagePanel) messagePanel->SetActive(false);
}

Routine MessageManager::HideBigObjective() {
    co_await WaitForSeconds(kMessageTime);
    if (bigObjectivePanel) bigObjectivePanel->SetActive(false);
}

}  // namespace vr::game
