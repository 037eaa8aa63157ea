/*
 * Renders tones sample by sample and reshapes the resulting mono buffers. Tone advances a phase
 * between 0 and 1, turns it into a wave value or draws noise instead, then scales it by envelope
 * and tremolo. Filter, Drive and Normalize rewrite a buffer in place, while MixInto adds one
 * buffer into another. Generator and filter state live inside a single call, so equal arguments
 * give equal samples.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/audio/synth_filter.h"

namespace vr::synth {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction: takes the worst aliasing off saw and square edges.
double Blep(double t, double dt) {
    // Just after the wrap the correction is -(1 - t/dt) squared, and just before it the mirror
    // image rising to 1. At phase 0 the saw gives -1 - (-1) = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double WaveAt(Wave w, double phase, double dt, double pulseWidth) {
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Saw:
            return 2 * phase - 1 - Blep(phase, dt);
        case Wave::Square: {
            double v = phase < pulseWidth ? 1.0 : -1.0;
            v += Blep(phase, dt);
            // Shifts the phase so the falling edge lands on 0: with a pulse width of 0.25, phase
            // 0.25 becomes fmod(1.0, 1.0) = 0.
            v -= Blep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt);
            return v;
        }
        case Wave::Triangle:
            // Runs from -1 at phase 0 to 1 at phase 0.5 and back; with no jump it needs no edge
            // correction.
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        default:
            return 0;
    }
}
}  // namespace

size_t SamplesFor(double seconds) {
    // Written as a negation so that NaN also yields 0 samples.
    if (!(seconds > 0)) return 0;
    return static_cast<size_t>(std::llround(seconds * kSampleRate));
}

Noise::Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    // Xorshift can never leave state 0 and would return 0 forever.
    if (state_ == 0) state_ = 1;
}

float Noise::Uniform01() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits fit a float exactly, so the largest result stays below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

float Noise::White() {
    return Uniform01() * 2.0f - 1.0f;
}

float Noise::Pink() {
    float w = White();
    // Three smoothed copies of the white noise, each with a different memory, add up to the
    // falling spectrum. They persist between calls, so successive samples must come from the same
    // Noise.
    b0_ = 0.99765f * b0_ + w * 0.0990460f;
    b1_ = 0.96300f * b1_ + w * 0.2965164f;
    b2_ = 0.57000f * b2_ + w * 1.0526913f;
    float v = (b0_ + b1_ + b2_ + w * 0.1848f) * 0.22f;
    return std::clamp(v, -1.0f, 1.0f);
}

namespace {
// Kept in this file so a tone's sample loop inlines it and works the edges out once.
inline float EnvelopeAt(const Envelope& e, double t, double length) {
    const float attack = e.attack, decay = e.decay, sustain = e.sustain, release = e.release;
    if (t < 0 || t >= length) return 0;
    // A few milliseconds at each edge at least, so no note starts or stops with a click.
    const double a = std::max<double>(attack, 0.001);
    // Capping the release at the note length keeps releaseAt from going negative.
    const double r = std::min<double>(std::max<double>(release, 0.002), length);
    const double d = std::max<double>(decay, 0.0);
    const double s = std::clamp<double>(sustain, 0.0, 1.0);
    auto level = [&](double x) {
        if (x < a) return x / a;
        if (x < a + d) {
            // The decay is a squared curve: with sustain 0.3, halfway through gives 0.3 + 0.7 *
            // 0.25 = 0.475.
            double k = 1.0 - (x - a) / d;
            return s + (1.0 - s) * k * k;
        }
        return s;
    };
    const double releaseAt = length - r;
    if (t < releaseAt) return static_cast<float>(level(t));
    double k = (length - t) / r;
    // Fades from the level reached when the release starts, not from sustain, so a note cut off
    // during attack or decay does not jump.
    return static_cast<float>(level(releaseAt) * k * k);
}
}  // namespace

float Envelope::At(double t, double length) const {
    return EnvelopeAt(*this, t, length);
}

Buffer Tone(const ToneSpec& tone) {
    const size_t n = SamplesFor(tone.duration);
    Buffer out(n);
    Noise noise(tone.seed);
    const double sweepTime = tone.sweepTime > 0 ? tone.sweepTime : tone.duration;
    // The floor keeps the logarithm finite for a zero or negative ratio. A ratio of 1 gives
    // exactly 0, which the loop tests to skip the glide.
    const double logSweep = std::log(std::max(tone.sweep, 1e-4f));
    const double pw = std::clamp<double>(tone.pulseWidth, 0.05, 0.95);
    // Most tones do not sweep, and a sweep holds once it ends: exp is then the same every sample.
    const double sweepEnd = std::exp(logSweep);
    const Envelope env = tone.env;  // a copy the output writes cannot alias
    const double duration = tone.duration;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double along = t / sweepTime;
        // Equal times give equal pitch ratios: 440 Hz with sweep 0.5 is at about 311 Hz halfway
        // through.
        double f = tone.freq * (logSweep == 0 ? 1.0 : along >= 1.0 ? sweepEnd : std::exp(logSweep * along));
        if (tone.vibratoDepth != 0)
            f *= std::pow(2.0, tone.vibratoDepth * std::sin(2 * kPi * tone.vibratoRate * t) / 12.0);
        // Half a cycle per sample is the highest frequency the sample rate can carry.
        const double dt = std::clamp(f / kSampleRate, 0.0, 0.5);
        double v;
        if (tone.wave == Wave::WhiteNoise)
            v = noise.White();
        else if (tone.wave == Wave::PinkNoise)
            v = noise.Pink();
        else
            v = WaveAt(tone.wave, phase, std::max(dt, 1e-9), pw);
        // Advancing after the sample is taken makes each note start at phase 0.
        phase += dt;
        phase -= std::floor(phase);
        double g = tone.gain * EnvelopeAt(env, t, duration);
        if (tone.tremoloDepth > 0)
            g *= 1.0 - tone.tremoloDepth * (0.5 - 0.5 * std::cos(2 * kPi * tone.tremoloRate * t));
        out[i] = static_cast<float>(v * g);
    }
    return out;
}

void Filter(Buffer& buf, FilterKind kind, float from, float to, float q) {
    if (buf.empty()) return;
    Svf f;
    const double logFrom = std::log(std::max(from, 10.0f));
    const double logTo = std::log(std::max(to, 10.0f));
    const size_t n = buf.size();
    for (size_t i = 0; i < n; ++i) {
        // Coefficients are refreshed only every 16 samples to save work. Interpolating logarithms
        // makes a glide from 200 to 800 Hz pass 400 Hz at the midpoint.
        if (i % 16 == 0) f.Set(std::exp(logFrom + (logTo - logFrom) * static_cast<double>(i) / n), q);
        buf[i] = static_cast<float>(f.Process(buf[i], kind));
    }
}

void Drive(Buffer& buf, float drive) {
    if (drive <= 0) return;
    // Maps an input of 1 back to 1; the early return above avoids dividing by tanh(0).
    const float norm = 1.0f / std::tanh(drive);
    for (float& s : buf) s = std::tanh(drive * s) * norm;
}

void MixInto(Buffer& dst, const Buffer& src, long offset, float gain, bool wrap) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    for (size_t i = 0; i < src.size(); ++i) {
        long at = offset + static_cast<long>(i);
        if (at < 0 || at >= n) {
            if (!wrap) continue;
            // The remainder of a negative number is negative in C++, hence the second step: with n
            // = 100, -30 becomes 70 and 130 becomes 30.
            at = ((at % n) + n) % n;
        }
        dst[static_cast<size_t>(at)] += src[i] * gain;
    }
}

float Peak(const Buffer& buf) {
    float p = 0;
    for (float s : buf) p = std::max(p, std::abs(s));
    return p;
}

float Rms(const Buffer& buf) {
    if (buf.empty()) return 0;
    double sum = 0;
    for (float s : buf) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(buf.size())));
}

void Normalize(Buffer& buf, float peak) {
    const float p = Peak(buf);
    // A silent buffer would otherwise divide by zero.
    if (p <= 0) return;
    const float k = peak / p;
    for (float& s : buf) s *= k;
}

// Writes hz only on success. The letter may be in either case, but a flat must be a lowercase b.
bool NoteFrequency(const char* name, float& hz) {
    // Octaves start at C, so A and B sit at the top, 9 and 11 semitones up.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (!name || !*name) return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    const char* p = name + 1;
    if (*p == '#') {
        ++semitone;
        ++p;
    } else if (*p == 'b') {
        --semitone;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    int octave = 0;
    // Stop at the first digit too many, before a long run of digits overflows.
    while (std::isdigit(static_cast<unsigned char>(*p)) && octave <= 9) octave = octave * 10 + (*p++ - '0');
    // Rejects trailing characters and octaves above 9, such as "A4x" or "A10".
    if (*p || octave > 9) return false;
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz. Cb4 has semitone -1 and gives 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
    return true;
}

}  // namespace vr::synth
