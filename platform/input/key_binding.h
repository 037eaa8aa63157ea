#pragma once
// Presses the Button on its object when its key goes down, so one button answers both a tap and
// a key. Shows the key as a small badge at the button's top-right corner.
#include <string>

#include "platform/core/component.h"

namespace vr {

class KeyBinding : public Component {
public:
    std::string key;     // "E", "Space", "MouseLeft"... (SDL key names)
    std::string altKey;  // a second key for the same button; empty: none
    bool showHint = true;

    void Start() override;
    void Update() override;

    template <class V>
    static void Fields(V& v, KeyBinding& c) {
        v("key", c.key);
        v("altKey", c.altKey);
        v("showHint", c.showHint);
    }
};

}  // namespace vr
