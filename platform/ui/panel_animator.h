#pragma once
// Entry animation of a panel: pops its scale up from startScale and fades it in, every time the
// panel's object is switched on (and again on Restart). The fade applies to the panel and all of
// its children when drawn.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vr {

class PanelAnimator : public Component {
public:
    float duration = 0.3f;       // seconds
    float startScale = 0.6f;     // fraction of the panel's own scale at the first frame
    float overshoot = 1.70158f;  // how far the pop goes past full size; 0: no overshoot
    bool scale = true;
    bool fade = true;
    bool useUnscaledTime = false;

    void Restart();
    // Jumps to the end: full size, fully visible.
    void Finish();
    bool isPlaying() const { return playing_; }
    float progress() const;  // 0..1 through the entry
    float alpha() const { return alpha_; }

    void Awake() override;
    void OnEnable() override { Restart(); }
    void OnDisable() override { Finish(); }
    void Update() override;

    // Advances the animation by dt seconds (Update calls it with the frame's time).
    void Tick(float dt);

    template <class V>
    static void Fields(V& v, PanelAnimator& c) {
        v("duration", c.duration);
        v("startScale", c.startScale);
        v("overshoot", c.overshoot);
        v("scale", c.scale);
        v("fade", c.fade);
        v("useUnscaledTime", c.useUnscaledTime);
    }
    template <class M>
    static void Methods(M& m) {
        m("Restart", &PanelAnimator::Restart);
        m("Finish", &PanelAnimator::Finish);
    }

private:
    void Apply();
    Vec3 baseScale_{1, 1, 1};
    float elapsed_ = 0;
    float alpha_ = 1;
    bool playing_ = false;
};

}  // namespace vr
