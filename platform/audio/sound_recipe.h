#pragma once
// Recipes: how a clip is synthesised, as authored in a sounds file.
//
//   { "coin": { "duration": 0.5, "peak": 0.7,
//               "layers": [ { "wave": "square", "notes": ["B5", "E6"], "pattern": "x.x", "step": 0.08,
//                             "length": 0.3, "attack": 0.002, "decay": 0.1, "sustain": 0.3,
//                             "release": 0.15, "lowpass": 6000 } ] } }
//
// A clip: "duration" (s, required), "peak" (level the clip is scaled to, default 0.8), "loop"
// (tails wrap round to the start, for seamless loops), "seed", "group" (Effects|Music|Voice: heard
// through that group whichever source plays it), "layers" (at least one).
// A layer renders one note per hit and mixes it in at "gain":
//   sound   "wave": sine|square|saw|triangle|white|pink|babble; "freq" (Hz or a note name),
//           "sweep" (end/start frequency ratio), "sweepTime", "pulseWidth", "vibratoRate",
//           "vibratoDepth" (semitones), "tremoloRate", "tremoloDepth" (0..1), "drive" (saturation)
//   shape   "attack", "decay", "sustain", "release" (s / level), "length" (s per note)
//   filters "lowpass"/"lowpassEnd", "highpass"/"highpassEnd", "bandpass"/"bandpassEnd" (Hz), "q"
//   hits    "start" (s); "pattern" ("x" hit, "o" soft hit, "." rest) with "step" (s) and "repeat";
//           or "scatter": { "count", "span", "gainJitter", "pitchJitter" (semitones) };
//           "notes": per hit, cycling: a frequency, a note name, or an array of them (a chord)
//   voice   for "babble": "voice": { "pitch", "contour": [multipliers], "syllableRate",
//           "formantScale", "breath", "roughness", "vibrato", "consonants", "gap" }
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace vr {

struct SoundLayer {
    bool babble = false;
    synth::ToneSpec tone;  // wave, freq, sweep, envelope, modulation
    synth::BabbleSpec voice;
    float gain = 1;
    float start = 0;
    float length = -1;  // < 0: to the end of the clip (or one step for patterns)
    float lowpass = 0, lowpassEnd = 0, highpass = 0, highpassEnd = 0, bandpass = 0, bandpassEnd = 0;
    float q = 0.707f;
    float drive = 0;
    std::string pattern;
    float step = 0.125f;
    int repeat = 1;
    int scatterCount = 0;
    float scatterSpan = 0, gainJitter = 0, pitchJitter = 0;
    std::vector<std::vector<float>> notes;  // per hit: the frequencies sounding together
};

struct SoundRecipe {
    std::string name;
    float duration = 0;
    float peak = 0.8f;
    bool loop = false;
    uint64_t seed = 0;
    std::optional<AudioGroup> group;
    std::vector<SoundLayer> layers;
};

// Reads one recipe; each problem is added to `errors` as `clip "<name>": <field>: <what is wrong>`.
bool ParseSoundRecipe(const std::string& name, const nlohmann::json& j, SoundRecipe& out,
                      std::vector<std::string>& errors);

// Renders a recipe; false (with `error` set) if it comes out silent.
bool BuildSound(const SoundRecipe& recipe, AudioClip& out, std::string& error);

}  // namespace vr
