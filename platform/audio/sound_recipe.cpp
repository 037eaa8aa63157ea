/*
 * Turns a JSON description of a sound into checked settings, and those settings into 16-bit
 * samples. ParseSoundRecipe fills a SoundRecipe through RecipeReader, which collects problems
 * instead of stopping at the first, and returns true when none were added. BuildSound then
 * renders: HitsOf lists when a layer sounds, each hit is synthesised, filtered, driven and mixed
 * in, and the sum is scaled to the recipe's peak. Seeds derive from the clip name, so the same
 * recipe renders the same sound again. BuildSound does not repeat the parser's range checks and
 * counts on a recipe that passed them.
 */
#include "platform/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/scene/field_reader.h"

namespace vr {

namespace {

// Checked reads from one JSON object; every problem names the clip and the field path.
class RecipeReader {
public:
    RecipeReader(const nlohmann::json& j, std::string clip, std::string prefix,
                 std::vector<std::string>& errors)
        : j_(j), clip_(std::move(clip)), prefix_(std::move(prefix)), errors_(errors) {}

    void Error(const std::string& field, const std::string& what) {
        errors_.push_back("clip \"" + clip_ + "\": " + prefix_ + field + ": " + what);
    }
    const nlohmann::json* Find(const char* key) {
        // Marks the key as known even when it is absent; ReportUnknown treats a key never looked
        // up here as an error, so it has to run last.
        seen_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    void Number(const char* key, float& out, float lo, float hi) {
        const auto* v = Find(key);
        // An absent or refused field leaves out alone, so the default from the struct stands.
        if (!v) return;
        if (!v->is_number()) return Error(key, "expected a number, got " + JsonKind(*v));
        const float x = v->get<float>();
        if (!(x >= lo && x <= hi)) return Error(key, "must lie between " + Fmt(lo) + " and " + Fmt(hi));
        out = x;
    }
    void Int(const char* key, int& out, int lo, int hi) {
        const auto* v = Find(key);
        if (!v) return;
        if (!v->is_number_integer()) return Error(key, "expected a whole number, got " + JsonKind(*v));
        // Read wide and checked before narrowing, so 3000000000 is refused instead of wrapping to
        // a negative int.
        const auto x = v->get<long long>();
        if (x < lo || x > hi)
            return Error(key, "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
        out = static_cast<int>(x);
    }
    void Bool(const char* key, bool& out) {
        const auto* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Error(key, "expected true or false, got " + JsonKind(*v));
        out = v->get<bool>();
    }
    void Text(const char* key, std::string& out) {
        const auto* v = Find(key);
        if (!v) return;
        if (!v->is_string()) return Error(key, "expected a string, got " + JsonKind(*v));
        out = v->get<std::string>();
    }
    // A frequency in Hz or a note name ("A4").
    bool Pitch(const nlohmann::json& v, const std::string& field, float& out) {
        if (v.is_number()) {
            // out is written before the check, so a refused frequency can stay in it; the recorded
            // error is what makes the recipe fail.
            out = v.get<float>();
            if (out > 0 && out < 20000) return true;
            Error(field, "frequency must lie between 0 and 20000 Hz");
            return false;
        }
        if (v.is_string() && synth::NoteFrequency(v.get<std::string>().c_str(), out)) return true;
        Error(field, v.is_string()
                         ? "\"" + v.get<std::string>() + "\" is not a note name (like \"A4\" or \"C#3\")"
                         : "expected a frequency or a note name, got " + JsonKind(v));
        return false;
    }
    void ReportUnknown() {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!seen_.count(it.key())) Error(it.key(), "unknown field");
    }
    const std::string& clip() const { return clip_; }
    std::vector<std::string>& errors() { return errors_; }

private:
    static std::string Fmt(float x) {
        // std::to_string gives six decimals: 0.5 comes as 0.500000 and is cut to 0.5, and
        // 20.000000 loses its zeros and then its point.
        std::string s = std::to_string(x);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
    const nlohmann::json& j_;
    std::string clip_;
    std::string prefix_;
    std::vector<std::string>& errors_;
    std::set<std::string> seen_;
};

bool ParseWave(const std::string& name, synth::Wave& wave, bool& babble) {
    static const std::pair<const char*, synth::Wave> kWaves[] = {
        {"sine", synth::Wave::Sine},        {"square", synth::Wave::Square},
        {"saw", synth::Wave::Saw},          {"triangle", synth::Wave::Triangle},
        {"white", synth::Wave::WhiteNoise}, {"pink", synth::Wave::PinkNoise}};
    // babble is no oscillator shape, so it sets a flag and leaves wave alone; BuildSound then
    // calls synth::Babble in place of synth::Tone.
    babble = name == "babble";
    if (babble) return true;
    for (auto& [n, w] : kWaves)
        if (name == n) {
            wave = w;
            return true;
        }
    return false;
}

void ParseVoice(RecipeReader& parent, const nlohmann::json& j, const std::string& prefix,
                synth::BabbleSpec& v) {
    if (!j.is_object()) return parent.Error("voice", "expected an object, got " + JsonKind(j));
    RecipeReader r(j, parent.clip(), prefix, parent.errors());
    r.Number("pitch", v.pitch, 40, 1000);
    if (const auto* c = r.Find("contour")) {
        if (!c->is_array() || c->empty()) {
            r.Error("contour", "expected a non-empty array of pitch multipliers");
        } else {
            v.contour.clear();
            for (size_t i = 0; i < c->size(); ++i) {
                const auto& e = (*c)[i];
                // The lower bound itself is refused and the upper one allowed: 0.1 fails and 4
                // passes. A bad entry is skipped so that the rest are still checked.
                if (!e.is_number() || e.get<float>() <= 0.1f || e.get<float>() > 4) {
                    r.Error("contour[" + std::to_string(i) + "]", "expected a multiplier between 0.1 and 4");
                    continue;
                }
                v.contour.push_back(e.get<float>());
            }
        }
    }
    r.Number("syllableRate", v.syllableRate, 0.5f, 20);
    r.Number("formantScale", v.formantScale, 0.5f, 2);
    r.Number("breath", v.breath, 0, 1);
    r.Number("roughness", v.roughness, 0, 1);
    r.Number("vibrato", v.vibrato, 0, 12);
    r.Number("consonants", v.consonants, 0, 1);
    r.Number("gap", v.gap, 0, 0.9f);
    r.ReportUnknown();
}

void ParseLayer(const std::string& clip, const nlohmann::json& j, const std::string& prefix, SoundLayer& l,
                std::vector<std::string>& errors) {
    RecipeReader r(j, clip, prefix, errors);
    std::string wave;
    r.Text("wave", wave);
    if (wave.empty()) {
        if (!j.contains("wave"))
            r.Error("wave", "missing (sine, square, saw, triangle, white, pink or babble)");
    } else if (!ParseWave(wave, l.tone.wave, l.babble)) {
        r.Error("wave",
                "unknown wave \"" + wave + "\"; expected sine, square, saw, triangle, white, pink or babble");
    }
    if (const auto* f = r.Find("freq")) r.Pitch(*f, "freq", l.tone.freq);
    r.Number("sweep", l.tone.sweep, 0.01f, 100);
    r.Number("sweepTime", l.tone.sweepTime, 0.001f, 60);
    r.Number("pulseWidth", l.tone.pulseWidth, 0.05f, 0.95f);
    r.Number("vibratoRate", l.tone.vibratoRate, 0, 50);
    r.Number("vibratoDepth", l.tone.vibratoDepth, 0, 24);
    r.Number("tremoloRate", l.tone.tremoloRate, 0, 200);
    r.Number("tremoloDepth", l.tone.tremoloDepth, 0, 1);
    r.Number("attack", l.tone.env.attack, 0, 30);
    r.Number("decay", l.tone.env.decay, 0, 30);
    r.Number("sustain", l.tone.env.sustain, 0, 1);
    r.Number("release", l.tone.env.release, 0, 30);
    r.Number("gain", l.gain, 0, 4);
    r.Number("start", l.start, 0, 600);
    r.Number("length", l.length, 0.001f, 600);
    r.Number("lowpass", l.lowpass, 20, 20000);
    r.Number("lowpassEnd", l.lowpassEnd, 20, 20000);
    r.Number("highpass", l.highpass, 20, 20000);
    r.Number("highpassEnd", l.highpassEnd, 20, 20000);
    r.Number("bandpass", l.bandpass, 20, 20000);
    r.Number("bandpassEnd", l.bandpassEnd, 20, 20000);
    r.Number("q", l.q, 0.1f, 30);
    r.Number("drive", l.drive, 0, 20);
    r.Text("pattern", l.pattern);
    // HitsOf treats a character that is neither x nor a dot as a soft hit, so stray characters
    // must be caught here.
    if (l.pattern.find_first_not_of("xo.") != std::string::npos)
        r.Error("pattern", "only \"x\" (hit), \"o\" (soft hit) and \".\" (rest) are allowed");
    r.Number("step", l.step, 0.005f, 10);
    r.Int("repeat", l.repeat, 1, 256);
    if (const auto* s = r.Find("scatter")) {
        if (!s->is_object()) {
            r.Error("scatter", "expected an object, got " + JsonKind(*s));
        } else {
            RecipeReader sr(*s, clip, prefix + "scatter.", errors);
            sr.Int("count", l.scatterCount, 1, 2000);
            sr.Number("span", l.scatterSpan, 0, 600);
            sr.Number("gainJitter", l.gainJitter, 0, 1);
            sr.Number("pitchJitter", l.pitchJitter, 0, 24);
            sr.ReportUnknown();
            if (l.scatterCount == 0) sr.Error("count", "missing");
        }
    }
    if (const auto* n = r.Find("notes")) {
        if (!n->is_array() || n->empty()) {
            r.Error("notes", "expected a non-empty array");
        } else {
            for (size_t i = 0; i < n->size(); ++i) {
                const auto& e = (*n)[i];
                const std::string field = "notes[" + std::to_string(i) + "]";
                std::vector<float> chord;
                float hz = 0;
                // An inner array is a chord: ["A4", ["C4", "E4"]] gives two notes, the first with
                // one frequency and the second with two.
                if (e.is_array()) {
                    for (size_t k = 0; k < e.size(); ++k)
                        if (r.Pitch(e[k], field + "[" + std::to_string(k) + "]", hz)) chord.push_back(hz);
                    if (e.empty()) r.Error(field, "an empty chord");
                } else if (r.Pitch(e, field, hz)) {
                    chord.push_back(hz);
                }
                l.notes.push_back(std::move(chord));
            }
        }
    }
    if (const auto* v = r.Find("voice")) {
        ParseVoice(r, *v, prefix + "voice.", l.voice);
        if (!l.babble) r.Error("voice", "only a \"babble\" layer has a voice");
    }
    r.ReportUnknown();
}

uint64_t NameSeed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: stable across runs and platforms
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// One sounding of a layer: at is in seconds from the clip's start, gain and pitch are multipliers,
// and index picks the note and varies the seed.
struct Hit {
    double at;
    float gain;
    float pitch;
    size_t index;
};

// A pattern takes precedence over scatter, and a layer with neither sounds once at its start.
// Scattered hits are not sorted by time; mixing does not need them to be.
std::vector<Hit> HitsOf(const SoundLayer& l, uint64_t seed) {
    std::vector<Hit> hits;
    if (!l.pattern.empty()) {
        size_t index = 0;
        for (int rep = 0; rep < l.repeat; ++rep)
            for (size_t i = 0; i < l.pattern.size(); ++i) {
                const char c = l.pattern[i];
                if (c == '.') continue;
                // Pattern "x.o" with start 0, step 0.25 and repeat 2 hits at 0, 0.5, 0.75 and 1.25
                // s. Rests take time but no index, so they use up no note.
                const double at = l.start + (static_cast<double>(rep) * l.pattern.size() + i) * l.step;
                hits.push_back({at, c == 'x' ? 1.0f : 0.5f, 1.0f, index++});
            }
    } else if (l.scatterCount > 0) {
        // The XOR sets this stream's seed apart from layerSeed, which BuildSound gives unchanged
        // to the first hit's sound.
        synth::Noise rng(seed ^ 0xA5A5A5A5ull);
        for (int i = 0; i < l.scatterCount; ++i) {
            // Time, gain and pitch are drawn in this order; swapping the draws or adding one
            // changes how existing scatter clips sound.
            const double at = l.start + rng.Uniform01() * l.scatterSpan;
            const float gain = 1.0f - l.gainJitter * rng.Uniform01();
            // pitchJitter is in semitones either way: with 12, a draw of 0.75 gives 2^0.5, about
            // 1.41 times the pitch.
            const float pitch = std::pow(2.0f, (rng.Uniform01() - 0.5f) * 2.0f * l.pitchJitter / 12.0f);
            hits.push_back({at, gain, pitch, static_cast<size_t>(i)});
        }
    } else {
        hits.push_back({l.start, 1.0f, 1.0f, 0});
    }
    return hits;
}

}  // namespace

bool ParseSoundRecipe(const std::string& name, const nlohmann::json& j, SoundRecipe& out,
                      std::vector<std::string>& errors) {
    // The list may already hold errors of other clips, so success means that it did not grow.
    const size_t before = errors.size();
    out = SoundRecipe{};
    out.name = name;
    out.seed = NameSeed(name);
    if (!j.is_object()) {
        errors.push_back("clip \"" + name + "\": expected an object, got " + JsonKind(j));
        return false;
    }
    RecipeReader r(j, name, "", errors);
    if (!j.contains("duration")) r.Error("duration", "missing");
    r.Number("duration", out.duration, 0.01f, 120);
    r.Number("peak", out.peak, 0.01f, 1);
    r.Bool("loop", out.loop);
    int seed = -1;
    r.Int("seed", seed, 0, 1 << 30);
    // The multiplication binds tighter than the XOR, so seed 0 gives the same sound as no seed.
    if (seed >= 0) out.seed = NameSeed(name) ^ static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull;
    std::string group;
    r.Text("group", group);
    if (!group.empty()) {
        const auto& names = EnumNames<AudioGroup>::names;
        // The enum value is taken from the position of its name, so names must stand in the enum's
        // order. Without a group the field stays unset, and AudioSystem::GroupOf falls back to the
        // source's.
        for (size_t i = 0; i < names.size(); ++i)
            if (group == names[i]) out.group = static_cast<AudioGroup>(i);
        if (!out.group) r.Error("group", "unknown group \"" + group + "\"; expected Effects, Music or Voice");
    }
    const auto* layers = r.Find("layers");
    if (!layers || !layers->is_array() || layers->empty()) {
        r.Error("layers", layers ? "expected a non-empty array" : "missing");
    } else {
        for (size_t i = 0; i < layers->size(); ++i) {
            const std::string prefix = "layers[" + std::to_string(i) + "].";
            if (!(*layers)[i].is_object()) {
                errors.push_back("clip \"" + name + "\": " + prefix.substr(0, prefix.size() - 1) +
                                 ": expected an object, got " + JsonKind((*layers)[i]));
                continue;
            }
            SoundLayer l;
            ParseLayer(name, (*layers)[i], prefix, l, errors);
            out.layers.push_back(std::move(l));
        }
    }
    r.ReportUnknown();
    return errors.size() == before;
}

bool BuildSound(const SoundRecipe& recipe, AudioClip& out, std::string& error) {
    // These fields are set before anything can fail, so out is fit for use only when the result is
    // true.
    out.name = recipe.name;
    out.sampleRate = synth::kSampleRate;
    out.group = recipe.group;
    synth::Buffer mix(synth::SamplesFor(recipe.duration));
    for (size_t li = 0; li < recipe.layers.size(); ++li) {
        const SoundLayer& l = recipe.layers[li];
        // Using li + 1 gives the first layer a seed of its own too, so layers with equal settings
        // still get different noise.
        const uint64_t layerSeed = recipe.seed ^ ((li + 1) * 0xD1B54A32D192ED03ull);
        float length = l.length;
        // Without a length, a pattern hit lasts one step, a scattered hit 0.1 s, and a single hit
        // the rest of the clip: 2 s with start 0.5 leaves 1.5 s. For a single hit, a start at or
        // past the end leaves nothing, and the layer is skipped.
        if (length <= 0)
            length = !l.pattern.empty() ? l.step : l.scatterCount > 0 ? 0.1f : recipe.duration - l.start;
        if (length <= 0) continue;
        for (const Hit& hit : HitsOf(l, layerSeed)) {
            std::vector<float> freqs{l.tone.freq};
            // Notes are used in turn: with three notes, hits 0 to 3 play notes 0, 1, 2 and 0.
            if (!l.notes.empty()) freqs = l.notes[hit.index % l.notes.size()];
            synth::Buffer note(synth::SamplesFor(length));
            for (size_t fi = 0; fi < freqs.size(); ++fi) {
                // Gives each hit and chord note its own noise; hit 2, note 1 adds 15838 + 104729 =
                // 120567.
                const uint64_t seed = layerSeed + hit.index * 7919 + fi * 104729;
                synth::Buffer part;
                if (l.babble) {
                    synth::BabbleSpec v = l.voice;
                    v.duration = length;
                    // A babble layer takes its pitch from the voice; the layer's freq and notes do
                    // not change it.
                    v.pitch *= hit.pitch;
                    v.seed = seed;
                    part = synth::Babble(v);
                    // The layer's envelope still shapes the phrase.
                    for (size_t i = 0; i < part.size(); ++i)
                        part[i] *= l.tone.env.At(static_cast<double>(i) / synth::kSampleRate, length);
                } else {
                    synth::ToneSpec t = l.tone;
                    t.freq = freqs[fi] * hit.pitch;
                    t.duration = length;
                    t.seed = seed;
                    part = synth::Tone(t);
                }
                // Dividing by the square root keeps a chord's power near that of one note: four
                // notes are mixed at 0.5 each.
                synth::MixInto(note, part, 0, 1.0f / std::sqrt(static_cast<float>(freqs.size())));
            }
            // A cutoff of 0 means no filter, and an end value of 0 holds the cutoff still.
            // Filtering works on one hit at a time, so a sweep starts again with each hit.
            if (l.highpass > 0)
                synth::Filter(note, synth::FilterKind::HighPass, l.highpass,
                              l.highpassEnd > 0 ? l.highpassEnd : l.highpass, l.q);
            if (l.lowpass > 0)
                synth::Filter(note, synth::FilterKind::LowPass, l.lowpass,
                              l.lowpassEnd > 0 ? l.lowpassEnd : l.lowpass, l.q);
            if (l.bandpass > 0)
                synth::Filter(note, synth::FilterKind::BandPass, l.bandpass,
                              l.bandpassEnd > 0 ? l.bandpassEnd : l.bandpass, l.q);
            // Drive comes after the filters and before the gain, so changing a layer's gain does
            // not alter what Drive does to it.
            synth::Drive(note, l.drive);
            // Seconds become the nearest sample: at 44.1 kHz, 0.5 s is sample 22050.
            const long offset = static_cast<long>(std::llround(hit.at * synth::kSampleRate));
            synth::MixInto(mix, note, offset, l.gain * hit.gain, recipe.loop);
        }
    }
    // Tested on the raw mix, since scaling to the peak would lift even a trace of sound to full
    // level.
    if (synth::Peak(mix) < 1e-5f) {
        error = "clip \"" + recipe.name + "\": renders silence (check the layers' gain, start and length)";
        return false;
    }
    // Rounding to 16 bits would hide them as silence or full scale.
    if (std::any_of(mix.begin(), mix.end(), [](float s) { return !std::isfinite(s); })) {
        error = "clip \"" + recipe.name + "\": renders samples that are not finite numbers";
        return false;
    }
    synth::Normalize(mix, recipe.peak);
    out.SetSamples(mix);
    return true;
}

}  // namespace vr
