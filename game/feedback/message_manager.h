/*
 * A scene component that code can reach through `instance` and that content fills in through
 * Fields and calls through Methods. The message calls share one panel and one text, so a new
 * message replaces the words and colour of the last.
 */
#pragma once
// Short texts in front of the player: a message line that hides itself after 3 s (plain, warning or
// completion colour), a small objective panel played in by its panel animator, and a big one.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace vr::game {

class MessageManager : public Component {
public:
    // Empty until the first Awake, so test it before use.
    static inline Ref<MessageManager> instance;

    Ref<GameObject> objPanel;
    Ref<GameObject> bigObjectivePanel;
    Ref<GameObject> messagePanel;
    Ref<Text> messageText;
    Ref<Text> objectiveText;
    Ref<Text> bigObjectiveText;

    void Awake() override;
    void Start() override;

    void ShowMessage(const std::string& message);
    void ShowWarning(const std::string& message);
    void ShowCompleteMessage(const std::string& message);
    void OpenObjectivePanel(const std::string& objectiveMessage, float delayTime);
    void OpenBigObjectivePanel(const std::string& objectiveMessage, float delayTime);
    void SetObjectiveText() {}

    // Seconds a message stays up, counted from its own Show call.
    static constexpr float kMessageTime = 3.0f;
    // Seconds from Start until the first objective is requested.
    static constexpr float kFirstObjectiveDelay = 2.0f;

    // The quoted names are the keys handed to the visitor; a renamed member can keep its old key.
    template <class V>
    static void Fields(V& v, MessageManager& c) {
        v("objPanel", c.objPanel);
        v("bigObjectivePanel", c.bigObjectivePanel);
        v("messagePanel", c.messagePanel);
        v("messageText", c.messageText);
        v("objectiveText", c.objectiveText);
        v("bigObjectiveText", c.bigObjectiveText);
    }
    // The two Open calls, which take a delay besides the text, are not listed here.
    template <class M>
    static void Methods(M& m) {
        m("ShowMessage", &MessageManager::ShowMessage);
        m("ShowWarning", &MessageManager::ShowWarning);
        m("ShowCompleteMessage", &MessageManager::ShowCompleteMessage);
        m("SetObjectiveText", &MessageManager::SetObjectiveText);
    }

private:
    void firstObjectivePanelShow();
    // Runs from a timer, so it tests objPanel when the delay ends, not when it was scheduled.
    void StartingObjectivPanelWithDelay();
    void TurnOnBigObjectiveAfterDelay();
    void ShowMessageToUser(const std::string& message, Color textColor);
    Routine HideMessage();
    Routine HideBigObjective();
};

}  // namespace vr::game
