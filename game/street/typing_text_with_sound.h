#pragma once
// Types a text out one character at a time, restarting a key sound on each character. Every
// switch-on starts again from an empty text; switching off leaves what was typed so far.
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace vr::game {

class TypingTextWithSound : public Component {
public:
    Ref<Text> textComponent;
    std::string fullText;
    Ref<AudioSource> typingSound;  // optional
    float typingSpeed = 0.08f;     // seconds per character

    void OnEnable() override;

    template <class V>
    static void Fields(V& v, TypingTextWithSound& c) {
        v("textComponent", c.textComponent);
        v("fullText", c.fullText);
        v("typingSound", c.typingSound);
        v("typingSpeed", c.typingSpeed);
    }

private:
    Routine TypeText();
};

}  // namespace vr::game
