/*
 * Shows subtitle text for voice lines and takes it away when its time runs out. VoiceLine finds
 * the live instance, looks up the text and passes it to Show, which starts the countdown in left_;
 * Update counts down and calls Hide.
 */
#include "game/feedback/captions.h"

#include <algorithm>

#include "game/settings/settings_system.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"

namespace vr::game {

void Captions::VoiceLine(const std::string& moment, const std::string& clip, float clipSeconds) {
    Captions* c = instance.Get();
    if (!c || !c->isActiveAndEnabled() || !c->Wanted()) return;
    std::string text = c->TextFor(moment, clip);
    // Short clips stay readable: a 0.8 second clip with minSeconds at 2 is shown for 2 seconds.
    if (!text.empty()) c->Show(text, std::max(clipSeconds, c->minSeconds));
}

std::string Captions::TextFor(const std::string& moment, const std::string& clip) const {
    // Two passes, so a match on the moment wins even over a clip match earlier in the list.
    for (const CaptionLine& l : lines)
        if (!moment.empty() && l.line == moment) return l.text;
    for (const CaptionLine& l : lines)
        if (!clip.empty() && l.line == clip) return l.text;
    return {};
}

bool Captions::Wanted() const {
    if (const SettingsSystem* s = SettingsSystem::Of(world())) return s->values().captions;
    // Without a settings system the stored preference decides, and captions default to on.
    return PlayerPrefs::GetInt("Settings.Captions", 1) != 0;
}

void Captions::Show(const std::string& text, float seconds) {
    if (!label) return;
    label->SetText(text);
    if (strip) strip->SetActive(true);
    left_ = seconds;
}

std::string Captions::shown() const {
    return left_ > 0 && label ? label->text : std::string();
}

void Captions::Hide() {
    left_ = 0;
    if (label) label->SetText("");
    if (strip) strip->SetActive(false);
}

void Captions::Awake() {
    instance = Self<Captions>();
}

void Captions::Start() {
    Hide();
}

void Captions::Update() {
    if (left_ <= 0) return;
    // Real seconds: the voice plays on while slow motion stretches game time.
    left_ -= world().time.unscaledDeltaTime;
    // Turned off in the settings mid-line: gone at once.
    if (left_ <= 0 || !Wanted()) Hide();
}

}  // namespace vr::game
