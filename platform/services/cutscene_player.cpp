/*
 * Moves a target along timed keys and switches objects on or off as a single clock advances with
 * the world's deltaTime. Play rewinds that clock and applies the opening pose at once; Update then
 * moves it on, fires the activations it passed, poses the target and stops at Duration(). Running
 * out of time goes through Stop too, so listeners hear of both endings the same way.
 */
#include "platform/services/cutscene_player.h"

#include <algorithm>

#include "platform/core/world.h"

namespace vr {

void CutscenePlayer::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

float CutscenePlayer::Duration() const {
    if (duration > 0) return duration;
    return keys.empty() ? 0.0f : keys.back().time;
}

void CutscenePlayer::Play() {
    playing_ = true;
    time_ = 0;
    // The window leaves out its start, so it begins at -1: from 0, an activation set at time 0
    // would never fire.
    ApplyActivations(-1.0f, 0.0f);
    Apply();
}

void CutscenePlayer::Stop() {
    if (!playing_) return;
    playing_ = false;
    // Copy: a listener may destroy this player's object.
    auto listeners = stopped;
    for (auto& fn : listeners)
        if (fn) fn(this);
}

void CutscenePlayer::Update() {
    if (!playing_) return;
    float before = time_;
    time_ += world().time.deltaTime;
    ApplyActivations(before, time_);
    Apply();
    // Stop comes last because a listener may destroy this player; no member is touched after it.
    if (time_ >= Duration()) Stop();
}

void CutscenePlayer::Apply() {
    if (!target || keys.empty()) return;
    Transform& t = target->transform();
    if (time_ <= keys.front().time) {
        t.SetPosition(keys.front().position);
        t.SetRotation(Euler(keys.front().rotation));
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        const CutsceneKey& a = keys[i - 1];
        const CutsceneKey& b = keys[i];
        if (time_ <= b.time) {
            float span = b.time - a.time;
            float u = span > 0 ? (time_ - a.time) / span : 1.0f;
            // A quarter of the way, u = 0.25 becomes 0.0625 * 2.5 = 0.156.
            u = u * u * (3 - 2 * u);  // ease in and out between keys: a camera glides
            t.SetPosition(glm::mix(a.position, b.position, u));
            t.SetRotation(glm::slerp(Euler(a.rotation), Euler(b.rotation), u));
            return;
        }
    }
    // Past the last key the target holds its pose, as when duration is longer than the keys.
    t.SetPosition(keys.back().position);
    t.SetRotation(Euler(keys.back().rotation));
}

// Fires entries in (from, to]. With frames 0.9 to 1.0 and 1.0 to 1.1, an entry at 1.0 fires in the
// first only.
void CutscenePlayer::ApplyActivations(float from, float to) {
    for (auto& a : activations)
        if (a.time > from && a.time <= to && a.target) a.target->SetActive(a.active);
}

std::string CutscenePlayer::CurrentCaption() const {
    if (!playing_) return "";
    for (auto& c : captions)
        if (time_ >= c.time && time_ < c.time + c.duration) return c.text;
    return "";
}

}  // namespace vr
