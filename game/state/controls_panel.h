#pragma once
// The player's keys, one row per action of the world's ActionMap: its name, its keys and a REBIND
// button. After REBIND the next key pressed is taken for that action (Esc cancels); a key already
// in use is refused with the name of the action holding it, and the panel keeps listening. Every
// change is written to the preference file at once. Opened by activating its object; BACK or Esc
// hides it. While it is open the keys are its own: nothing else pauses or presses a button.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/input/key_code.h"
#include "platform/ui/text.h"

namespace vr {
class InputState;
}

namespace vr::game {

class ControlsPanel : public Component {
public:
    // The rows are made inside `rows` (two columns); `message` answers each key.
    Ref<GameObject> rows;
    Ref<Text> message;
    float rowHeight = 84;
    // The rows' text, in reference pixels, unscaled inside `rows`.
    static constexpr float kRowFontSize = 34;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // Starts listening for the key of an action (the rows' REBIND buttons).
    void BeginRebind(const std::string& actionId);
    void ResetDefaults();
    void Close();

    // The action waiting for its key; empty when none is.
    const std::string& listening() const { return listening_; }
    // The text on an action's key column, "F / LMB".
    std::string KeysShown(const std::string& actionId) const;

    template <class V>
    static void Fields(V& v, ControlsPanel& c) {
        v("rows", c.rows);
        v("message", c.message);
        v("rowHeight", c.rowHeight);
    }
    template <class M>
    static void Methods(M& m) {
        m("BeginRebind", &ControlsPanel::BeginRebind);
        m("ResetDefaults", &ControlsPanel::ResetDefaults);
        m("Close", &ControlsPanel::Close);
    }

private:
    struct Row {
        std::string id;
        Ref<Text> keys;
    };
    InputState* Input() const;
    void BuildRows();
    void Refresh();
    void Say(const std::string& line);
    void TakeKey(KeyCode key);
    void StopListening();

    std::vector<Row> rows_;
    std::string listening_;
};

}  // namespace vr::game
