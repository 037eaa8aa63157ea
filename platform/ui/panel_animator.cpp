/*
 * Drives a panel's scale and alpha from one elapsed time: Restart zeroes it, Tick advances it,
 * Finish moves it to the end, and Apply writes the result.
 */
#include "platform/ui/panel_animator.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {

namespace {

// Back-out ease: rises past 1 then settles, the "pop".
float OutBack(float t, float s) {
    // With s = 1.70158, t = 0.5 already gives about 1.09, and t = 1 lands on exactly 1.
    float u = t - 1;
    return 1 + (s + 1) * u * u * u + s * u * u;
}

}  // namespace

void PanelAnimator::Awake() {
    // Apply multiplies this stored scale, not the current one, so replays do not compound.
    baseScale_ = transform()->localScale;
}

void PanelAnimator::Restart() {
    elapsed_ = 0;
    playing_ = duration > 0;
    Apply();
}

void PanelAnimator::Finish() {
    elapsed_ = duration;
    playing_ = false;
    Apply();
}

float PanelAnimator::progress() const {
    return duration > 0 ? Clamp01(elapsed_ / duration) : 1;
}

void PanelAnimator::Update() {
    const GameTime& t = world().time;
    Tick(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void PanelAnimator::Tick(float dt) {
    if (!playing_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration) playing_ = false;
    Apply();
}

void PanelAnimator::Apply() {
    float t = progress();
    float s = scale ? Lerp(startScale, 1, OutBack(t, overshoot)) : 1;
    transform()->localScale = {baseScale_.x * s, baseScale_.y * s, baseScale_.z};
    alpha_ = fade ? t : 1;
}

}  // namespace vr
