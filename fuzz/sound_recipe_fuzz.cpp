// Each input is a sounds file: recipes by name. Every recipe is read; the cheap ones accepted are
// also rendered, and a rendered clip must hold finite samples within its peak.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/sound_recipe.h"
#include "platform/core/log.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "sound recipe: %s\n", what.c_str());
    __builtin_trap();
}

// Samples the render would touch; long recipes are valid but would only slow the search down.
double RenderCost(const vr::SoundRecipe& r) {
    double cost = r.duration * vr::synth::kSampleRate;
    for (const vr::SoundLayer& l : r.layers) {
        double hits = 1;
        if (!l.pattern.empty())
            hits = static_cast<double>(
                       std::count_if(l.pattern.begin(), l.pattern.end(), [](char c) { return c != '.'; })) *
                   l.repeat;
        else if (l.scatterCount > 0)
            hits = l.scatterCount;
        double length = l.length > 0         ? l.length
                        : !l.pattern.empty() ? l.step
                        : l.scatterCount > 0 ? 0.1
                                             : r.duration;
        size_t chord = 1;
        for (const auto& n : l.notes) chord = std::max(chord, n.size());
        cost += hits * static_cast<double>(chord) * length * vr::synth::kSampleRate * (l.babble ? 4 : 1);
    }
    return cost;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vr::Log::SetPrintLevel(vr::LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As the clip library reads the file: no exceptions, a malformed file is just discarded.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return 0;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::vector<std::string> errors;
        vr::SoundRecipe recipe;
        const bool ok = vr::ParseSoundRecipe(it.key(), it.value(), recipe, errors);
        if (ok != errors.empty()) Fail("verdict and errors disagree for " + it.key());
        if (!ok || RenderCost(recipe) > 3e5) continue;
        vr::AudioClip clip;
        std::string error;
        if (!vr::BuildSound(recipe, clip, error)) {
            if (error.empty()) Fail("silent clip without a reason: " + it.key());
            continue;
        }
        if (clip.pcm.empty()) Fail("empty clip: " + it.key());
        for (float s : clip.Samples())
            if (!std::isfinite(s) || std::fabs(s) > recipe.peak * 1.001f + 0.5f / 32767 + 1e-6f)
                Fail("sample " + std::to_string(s) + " in " + it.key() + " (peak " +
                     std::to_string(recipe.peak) + ")");
    }
    vr::Log::Clear();
    return 0;
}
