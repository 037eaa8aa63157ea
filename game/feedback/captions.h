#pragma once
// Subtitles for what the customers say: the voices are babble, so the words live here. A line shows
// at the bottom of the screen on its dark strip for as long as its clip sounds (a little longer for
// short ones, to be read), unless the player turned captions off.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace vr::game {

// One caption: `line` names a moment ("Scanner.picked") or a voice clip ("voice_male_happy").
struct CaptionLine {
    std::string line;
    std::string text;

    template <class V>
    static void Fields(V& v, CaptionLine& c) {
        v("line", c.line);
        v("text", c.text);
    }
};

class Captions : public Component {
public:
    static inline Ref<Captions> instance;

    std::vector<CaptionLine> lines;
    Ref<GameObject> strip;  // hidden while no line shows
    Ref<Text> label;
    float minSeconds = 1.8f;  // a clip shorter than this still stays up long enough to read

    // A customer voices `clip` at `moment`: shows the moment's words, else the clip's, if any.
    static void VoiceLine(const std::string& moment, const std::string& clip, float clipSeconds);
    // The words for a moment or, failing that, a clip; empty when neither has any.
    std::string TextFor(const std::string& moment, const std::string& clip) const;
    void Show(const std::string& text, float seconds);

    // What shows now; empty when nothing does.
    std::string shown() const;
    // The player's wish, from the settings (on unless turned off).
    bool Wanted() const;

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class V>
    static void Fields(V& v, Captions& c) {
        v("lines", c.lines);
        v("strip", c.strip);
        v("label", c.label);
        v("minSeconds", c.minSeconds);
    }

private:
    void Hide();
    double left_ = 0;  // seconds the current line still shows
};

}  // namespace vr::game
