#pragma once
// Plays an authored camera sequence: keyframed poses of a target over time, with events.
// It can be stopped, and tells its listeners when it stopped (ran out or was stopped).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace vr {

struct CutsceneKey {
    float time = 0;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    template <class V>
    static void Fields(V& v, CutsceneKey& k) {
        v("time", k.time);
        v("position", k.position);
        v("rotation", k.rotation);
    }
};

struct CutsceneCaption {
    float time = 0;
    float duration = 2;
    std::string text;
    template <class V>
    static void Fields(V& v, CutsceneCaption& c) {
        v("time", c.time);
        v("duration", c.duration);
        v("text", c.text);
    }
};

// Switches an object on or off when the sequence reaches `time`.
struct CutsceneActivation {
    float time = 0;
    Ref<GameObject> target;
    bool active = true;
    template <class V>
    static void Fields(V& v, CutsceneActivation& a) {
        v("time", a.time);
        v("target", a.target);
        v("active", a.active);
    }
};

class CutscenePlayer : public Component {
public:
    Ref<GameObject> target;  // the object moved along the keys (usually the cutscene's camera)
    std::vector<CutsceneKey> keys;
    std::vector<CutsceneCaption> captions;
    std::vector<CutsceneActivation> activations;
    float duration = 0;  // 0: the last key's time
    bool playOnAwake = false;

    void OnEnable() override;
    void Update() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    float Duration() const;
    // The caption showing now, or "".
    std::string CurrentCaption() const;

    // Called with this player whenever it stops.
    std::vector<std::function<void(CutscenePlayer*)>> stopped;

    template <class V>
    static void Fields(V& v, CutscenePlayer& c) {
        v("target", c.target);
        v("keys", c.keys);
        v("captions", c.captions);
        v("activations", c.activations);
        v("duration", c.duration);
        v("playOnAwake", c.playOnAwake);
    }
    template <class M>
    static void Methods(M& m) {
        m("Play", &CutscenePlayer::Play);
        m("Stop", &CutscenePlayer::Stop);
    }

private:
    void Apply();
    void ApplyActivations(float from, float to);
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace vr
