#pragma once
// Presses the Button on its object when its key goes down, so one button answers both a tap and
// a key. The key is the player's key for `action` when one is named (it follows a rebind), else
// `key`. Shows the key as a small badge at the button's top-right corner.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/key_code.h"
#include "platform/ui/text.h"

namespace vr {

class InputState;

class KeyBinding : public Component {
public:
    std::string action;  // "Pick": an action of the world's ActionMap; empty: use `key`
    std::string key;     // "E", "Space", "MouseLeft"... (SDL key names)
    std::string altKey;  // a second key for the same button; empty: none
    bool showHint = true;
    // The badge's text, in reference pixels; the badge is not scaled apart from its button.
    static constexpr float kBadgeFontSize = 32;

    // The label of the key that presses this button now ("E"); empty when it has none.
    std::string KeyLabel() const;

    void Start() override;
    void Update() override;

    template <class V>
    static void Fields(V& v, KeyBinding& c) {
        v("action", c.action);
        v("key", c.key);
        v("altKey", c.altKey);
        v("showHint", c.showHint);
    }

private:
    const InputState* State() const;
    bool FollowsAction() const;
    // What the fields and the player's keys come to, worked out again only when one of them changes.
    struct Resolved {
        uint64_t mapVersion = 0;
        std::string action, key, altKey;
        bool follows = false;
        KeyCode keyCode = kNoKey, altCode = kNoKey;
        std::string label;
    };
    const Resolved& Resolve(const InputState& in);
    Ref<Text> badge_;
    Resolved resolved_;
    bool resolvedOnce_ = false;
};

}  // namespace vr
