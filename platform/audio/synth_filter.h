#pragma once
// Topology-preserving state-variable filter: stays stable while its cutoff moves.
#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

namespace vr::synth {

class Svf {
public:
    void Set(double cutoffHz, double q) {
        const double fc = std::clamp(cutoffHz, 10.0, 0.49 * kSampleRate);
        const double g = std::tan(3.14159265358979323846 * fc / kSampleRate);
        k_ = 1.0 / std::max(q, 0.05);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Band-pass is scaled to unit gain at the centre so formant levels do not depend on q.
    double Process(double x, FilterKind kind) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (kind) {
            case FilterKind::LowPass:
                return v2;
            case FilterKind::HighPass:
                return x - k_ * v1 - v2;
            case FilterKind::BandPass:
                return k_ * v1;
        }
        return v2;
    }

private:
    double k_ = 1.414, a1_ = 0, a2_ = 0, a3_ = 0;
    double ic1_ = 0, ic2_ = 0;
};

}  // namespace vr::synth
