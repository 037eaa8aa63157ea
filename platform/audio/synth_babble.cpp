// Voice-like gibberish: a sawtooth "glottis" with breath noise, shaped by three moving formants.
#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"
#include "platform/audio/synth_filter.h"

namespace vr::synth {

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Vowel {
    float f1, f2, f3;
};
// Rough formants of an adult male voice: a, e, i, o, u, and the neutral "uh".
constexpr Vowel kVowels[] = {{730, 1090, 2440}, {530, 1840, 2480}, {300, 2200, 2950},
                             {570, 840, 2410},  {320, 870, 2240},  {520, 1190, 2390}};
constexpr int kVowelCount = sizeof(kVowels) / sizeof(kVowels[0]);

float ContourAt(const std::vector<float>& c, double x) {
    if (c.empty()) return 1;
    if (c.size() == 1) return c[0];
    const double pos = std::clamp(x, 0.0, 1.0) * static_cast<double>(c.size() - 1);
    const size_t i = std::min(static_cast<size_t>(pos), c.size() - 2);
    const double f = pos - static_cast<double>(i);
    return static_cast<float>(c[i] + (c[i + 1] - c[i]) * f);
}

struct Syllable {
    Vowel vowel;
    double start, voicedStart, end;  // seconds
    float gain;
    float inflection;  // pitch multiplier of this syllable
    float burstCutoff;
};
}  // namespace

Buffer Babble(const BabbleSpec& voice) {
    const size_t n = SamplesFor(voice.duration);
    Buffer out(n);
    if (n == 0) return out;
    Noise rng(voice.seed);
    Noise breathNoise(voice.seed * 31 + 7);

    // Lay out the syllables first so the formants can glide from one vowel to the next.
    const double sylLength = 1.0 / std::max(voice.syllableRate, 0.5f);
    std::vector<Syllable> syllables;
    for (double t = 0; t < voice.duration - 0.03; t += sylLength * (0.75 + 0.5 * rng.Uniform01())) {
        Syllable s;
        const Vowel& v = kVowels[static_cast<int>(rng.Uniform01() * kVowelCount) % kVowelCount];
        auto wobble = [&] { return (0.92f + 0.16f * rng.Uniform01()) * voice.formantScale; };
        s.vowel = {v.f1 * wobble(), v.f2 * wobble(), v.f3 * wobble()};
        s.start = t;
        const bool consonant = rng.Uniform01() < voice.consonants;
        s.voicedStart = t + (consonant ? 0.025 + 0.03 * rng.Uniform01() : 0.0);
        s.end = std::min<double>(t + sylLength * (1.0 - voice.gap), voice.duration);
        s.gain = 0.7f + 0.3f * rng.Uniform01();
        s.inflection = std::pow(2.0f, (rng.Uniform01() - 0.5f) * (2.0f + 2.0f * voice.roughness) / 12.0f);
        s.burstCutoff = consonant ? 2500.0f + 4000.0f * rng.Uniform01() : 0.0f;
        syllables.push_back(s);
    }
    if (syllables.empty()) return out;
    // The last syllable carries to the end of the phrase (people trail off, they don't stop dead).
    syllables.back().end = voice.duration;

    Svf formant[3];
    Svf burst;
    const float formantGain[3] = {1.0f, 0.55f, 0.25f};
    const float bandwidth[3] = {90, 120, 170};
    double phase = 0;
    size_t syl = 0;
    Vowel from = syllables[0].vowel;
    float jitter = 1;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        while (syl + 1 < syllables.size() && t >= syllables[syl + 1].start) {
            from = syllables[syl].vowel;
            ++syl;
        }
        const Syllable& s = syllables[syl];
        if (i % 32 == 0) {
            const double glide = std::clamp((t - s.start) / (0.35 * sylLength), 0.0, 1.0);
            const float target[3] = {s.vowel.f1, s.vowel.f2, s.vowel.f3};
            const float source[3] = {from.f1, from.f2, from.f3};
            for (int k = 0; k < 3; ++k) {
                const double f = source[k] + (target[k] - source[k]) * glide;
                formant[k].Set(f, f / bandwidth[k]);
            }
            if (s.burstCutoff > 0) burst.Set(s.burstCutoff, 2.0);
        }

        // Pitch: the phrase contour, the syllable's inflection, a tremble and a little jitter.
        double f0 = voice.pitch * ContourAt(voice.contour, t / voice.duration) * s.inflection;
        if (voice.vibrato > 0) f0 *= std::pow(2.0, voice.vibrato * std::sin(2 * kPi * 6.0 * t) / 12.0);
        f0 *= jitter;
        const double dt = std::clamp(f0 / kSampleRate, 1e-6, 0.25);
        phase += dt;
        if (phase >= 1) {
            phase -= 1;
            jitter = 1.0f + (rng.Uniform01() - 0.5f) * (0.01f + 0.06f * voice.roughness);
        }
        // Glottal pulse: a falling ramp, brighter (more square) when rough.
        double glottal = 1.0 - 2.0 * phase;
        if (phase < dt) glottal -= (phase / dt - 1.0) * (phase / dt - 1.0);
        if (voice.roughness > 0) glottal = std::tanh(glottal * (1.0 + 3.0 * voice.roughness));
        const double source = glottal * (1.0 - voice.breath) + breathNoise.White() * voice.breath * 1.5;

        double voiced = 0;
        for (int k = 0; k < 3; ++k)
            voiced += formantGain[k] * formant[k].Process(source, FilterKind::BandPass);

        // Syllable loudness: quick onset, a short fall-off before the gap.
        Envelope env{0.015f, 0.0f, 1.0f, static_cast<float>(std::min(0.06, (s.end - s.voicedStart) * 0.4))};
        double v = voiced * env.At(t - s.voicedStart, s.end - s.voicedStart) * s.gain;
        if (s.burstCutoff > 0 && t < s.voicedStart + 0.01) {
            Envelope be{0.004f, 0.0f, 1.0f, 0.02f};
            v += 0.2 * burst.Process(rng.White(), FilterKind::BandPass) *
                 be.At(t - s.start, s.voicedStart + 0.01 - s.start);
        }
        out[i] = static_cast<float>(v);
    }
    // The phrase as a whole fades in and out so it never starts or ends on a click.
    Envelope phrase{0.005f, 0.0f, 1.0f, 0.02f};
    for (size_t i = 0; i < n; ++i) out[i] *= phrase.At(static_cast<double>(i) / kSampleRate, voice.duration);
    return out;
}

}  // namespace vr::synth
