#pragma once
// A small deterministic synthesiser: mono float buffers at 44.1 kHz.
// Oscillators, noise, ADSR envelopes, filters, sweeps and mixing. Knows nothing of any game.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vr::synth {

constexpr int kSampleRate = 44100;
using Buffer = std::vector<float>;

size_t SamplesFor(double seconds);

enum class Wave { Sine, Square, Saw, Triangle, WhiteNoise, PinkNoise };

// Seeded generator (xorshift64*): the same seed always gives the same noise.
class Noise {
public:
    explicit Noise(uint64_t seed);
    float White();      // uniform in [-1, 1]
    float Pink();       // about -3 dB/octave, roughly within [-1, 1]
    float Uniform01();  // [0, 1)
private:
    uint64_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Attack, decay to `sustain` level, hold, then release so the note ends at exactly zero.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
    // Gain at `t` seconds into a note of `length` seconds; 0 at and after the end.
    float At(double t, double length) const;
};

struct ToneSpec {
    Wave wave = Wave::Sine;
    float freq = 440;       // Hz at the start
    float sweep = 1;        // end frequency / start frequency (exponential glide)
    float sweepTime = -1;   // seconds of the glide; < 0: the whole note
    float duration = 0.2f;  // seconds
    float gain = 1;
    Envelope env;
    float vibratoRate = 0;    // Hz
    float vibratoDepth = 0;   // semitones
    float tremoloRate = 0;    // Hz
    float tremoloDepth = 0;   // 0..1
    float pulseWidth = 0.5f;  // square only
    uint64_t seed = 1;        // noise waves
};

// One enveloped note (or burst of noise) of exactly SamplesFor(duration) samples.
Buffer Tone(const ToneSpec& tone);

// Two-pole state-variable filters (stable for any cutoff); the cutoff glides from `from` to `to`
// over the buffer, exponentially.
enum class FilterKind { LowPass, HighPass, BandPass };
void Filter(Buffer& buf, FilterKind kind, float from, float to, float q = 0.707f);
inline void LowPass(Buffer& b, float hz, float q = 0.707f) {
    Filter(b, FilterKind::LowPass, hz, hz, q);
}
inline void HighPass(Buffer& b, float hz, float q = 0.707f) {
    Filter(b, FilterKind::HighPass, hz, hz, q);
}

// Soft saturation: tanh(drive * x) scaled back so full-scale stays full-scale.
void Drive(Buffer& buf, float drive);

// Adds `src * gain` into `dst` starting at sample `offset`; the tail past the end of `dst` is
// dropped, or with `wrap` folded onto its start (for seamless loops).
void MixInto(Buffer& dst, const Buffer& src, long offset, float gain = 1, bool wrap = false);

float Peak(const Buffer& buf);
float Rms(const Buffer& buf);
// Scales so the peak equals `peak` (a silent buffer stays silent).
void Normalize(Buffer& buf, float peak);

// Voice-like gibberish: a glottal pulse through moving vowel formants, in syllables.
struct BabbleSpec {
    float duration = 1;
    float pitch = 120;              // Hz of the speaking voice
    std::vector<float> contour{1};  // pitch multipliers spread evenly over the phrase
    float syllableRate = 5;         // syllables per second
    float formantScale = 1;         // > 1 for smaller (higher) voices
    float breath = 0.1f;            // noise mixed into the voice, 0..1
    float roughness = 0;            // jitter and harshness, 0..1
    float vibrato = 0;              // semitones of wobble at 6 Hz (trembling voices)
    float consonants = 0.5f;        // chance of a noisy onset per syllable
    float gap = 0.25f;              // fraction of each syllable left silent
    uint64_t seed = 1;
};
Buffer Babble(const BabbleSpec& voice);

// Equal-tempered frequency of a note name ("A4" = 440, "C#3", "Eb2"); false if not a note name.
bool NoteFrequency(const char* name, float& hz);

}  // namespace vr::synth
