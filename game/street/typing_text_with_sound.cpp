#include "game/street/typing_text_with_sound.h"

#include <algorithm>

namespace vr::game {

namespace {

// Bytes of the UTF-8 sequence starting with `lead`; a stray byte counts as one so typing goes on.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void TypingTextWithSound::OnEnable() {
    StartRoutine(TypeText());
}

Routine TypingTextWithSound::TypeText() {
    if (textComponent) textComponent->SetText("");
    const std::string text = fullText;  // a change while typing shows next time
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // A whole character at a time: half of a multi-byte one would draw as garbage.
        const size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        shown.append(text, i, len);
        i += len;
        if (textComponent) textComponent->SetText(shown);
        if (typingSound) typingSound->Play();
        co_await WaitForSeconds(typingSpeed);
    }
}

}  // namespace vr::game
