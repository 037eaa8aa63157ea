// Each input is read both as a clip and as a controller, next to the game's own clips (so a
// controller can name real ones). What is accepted must be safe to play: keys sorted, indices in
// range, and sampling gives finite numbers for finite times.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/animation/animation_library.h"
#include "platform/core/log.h"
#include "platform/scene/content_library.h"

namespace {

// Feeds each input to a copy of the game's animation library, first as a clip and then as a
// controller, and walks whatever was accepted to see that it can be played. LLVMFuzzerInitialize
// loads the shared content once and must run before the first input, as this pointer is null until
// then. The checks report through Fail, which stops the process so that the fuzzer keeps the
// input.
const vr::AnimationLibrary* gContent = nullptr;

// The checks count on this not coming back: CheckController, for one, uses an index right after
// testing it.
void Fail(const char* what) {
    std::fprintf(stderr, "accepted animation is unsafe: %s\n", what);
    __builtin_trap();
}

bool Finite(const vr::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const vr::Quat& q) {
    return std::isfinite(q.w) && Finite(vr::Vec3{q.x, q.y, q.z});
}

template <class V>
void CheckKeys(const std::vector<vr::Keyframe<V>>& keys, const vr::AnimationClip& clip, bool step) {
    // Equal times are allowed; only a step backwards fails. Starting at 1 lets lists of no keys or
    // one key through.
    for (size_t i = 1; i < keys.size(); ++i)
        if (keys[i].time < keys[i - 1].time) Fail("keys out of order");
    if (keys.empty()) return;
    // Covers times before the start, at both ends, inside and past the end: a clip of length 2 is
    // sampled at -1, 0, 0.74, 2 and 4.
    for (float t : {-1.0f, 0.0f, clip.length * 0.37f, clip.length, clip.length * 2}) {
        if (!Finite(vr::SampleKeys(keys, vr::ClipTime(clip.length, clip.loop, t), step)))
            Fail("pose not finite");
    }
}

void CheckClip(const vr::AnimationClip& clip) {
    // Written as a negation so that NaN fails too, since every comparison with NaN is false.
    if (!(clip.length > 0)) Fail("length not above 0");
    for (const vr::ClipTrack& t : clip.tracks) {
        CheckKeys(t.position, clip, t.step);
        CheckKeys(t.rotation, clip, t.step);
        CheckKeys(t.scale, clip, t.step);
    }
    for (size_t i = 1; i < clip.events.size(); ++i)
        if (clip.events[i].time < clip.events[i - 1].time) Fail("events out of order");
}

void CheckController(const vr::AnimatorController& c) {
    // Counts are made int because the indices are signed; against an unsigned size, -1 would turn
    // into a huge number.
    const int params = static_cast<int>(c.parameters.size());
    for (const vr::AnimatorLayer& layer : c.layers) {
        const int states = static_cast<int>(layer.states.size());
        // A layer without states needs no default, but any transition in it fails below, as no
        // target is in range.
        if (states > 0 && (layer.defaultState < 0 || layer.defaultState >= states)) Fail("default state");
        for (const vr::AnimatorState& s : layer.states) {
            if (s.clip) CheckClip(*s.clip);
            if (!std::isfinite(s.speed)) Fail("state speed not finite");
        }
        for (const vr::AnimatorTransition& t : layer.transitions) {
            if (t.from != vr::AnimatorTransition::kAnyState && (t.from < 0 || t.from >= states)) Fail("from");
            if (t.to < 0 || t.to >= states) Fail("to");
            for (const vr::AnimatorCondition& cond : t.conditions) {
                if (cond.parameter < 0 || cond.parameter >= params) Fail("condition parameter");
                // Evaluated only to see that it runs without crashing; either answer will do.
                const vr::AnimatorParameter& p = c.parameters[cond.parameter];
                (void)vr::ConditionHolds(cond, p.type, p.defaultValue);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vr::Log::SetPrintLevel(vr::LogLevel::Off);
    // Static, so that gContent stays valid after this function returns.
    static vr::AnimationLibrary content;
    content.LoadFolder(vr::ContentRoot());
    gContent = &content;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A fresh copy for each input keeps one input's clips from affecting the next.
    vr::AnimationLibrary library = *gContent;
    library.ClearErrors();
    const size_t clipsBefore = library.ClipNames().size();
    if (library.AddClipText(text, "animation/clips/Fuzz.json")) {
        // The number of names must grow by exactly one, so an accepted clip that merely replaced
        // another fails.
        if (library.ClipNames().size() != clipsBefore + 1) Fail("clip accepted but not added");
        for (const std::string& name : library.ClipNames()) CheckClip(*library.Clip(name));
    } else if (library.errors().empty()) {
        Fail("clip rejected without a reason");
    }
    // Without this, an error left by the clip attempt would hide a controller rejected without a
    // reason.
    library.ClearErrors();
    if (library.AddControllerText(text, "animation/controllers/Fuzz.json")) {
        for (const std::string& name : library.ControllerNames()) CheckController(*library.Controller(name));
    } else if (library.errors().empty()) {
        Fail("controller rejected without a reason");
    }
    // The log keeps its lines, so it would grow with every input.
    vr::Log::Clear();
    return 0;
}
