#pragma once
// What the UI costs the rasteriser, per program: samples covered (a query around every draw),
// triangles and draw calls. A measuring aid (VR_UI_STATS turns it on in the game, where it prints
// its averages per frame to stderr when destroyed); the GL context must still be current then.
#include <array>
#include <cstdint>
#include <vector>

namespace vr::app {

class UiGlStats {
public:
    static constexpr int kPrograms = 3;
    static constexpr const char* kNames[kPrograms] = {"flat", "shape", "text"};

    struct Totals {
        uint64_t samples = 0, triangles = 0, draws = 0;
    };

    explicit UiGlStats(bool print) : print_(print) {}
    ~UiGlStats();
    UiGlStats(const UiGlStats&) = delete;
    UiGlStats& operator=(const UiGlStats&) = delete;
    void Draw(int program, unsigned indices);  // call right before the draw
    void DrawDone();                           // and right after it
    void SwitchedProgram() { ++switches_; }
    void EndFrame();  // waits for this frame's queries

    // Summed so far; samples as of the last EndFrame.
    const Totals& Of(int program) const { return totals_[program]; }
    uint64_t switches() const { return switches_; }
    uint64_t frames() const { return frames_; }

private:
    bool print_ = false;
    std::array<Totals, kPrograms> totals_{};
    std::vector<unsigned> queries_;
    std::vector<int> pending_;  // program of each query begun this frame
    uint64_t switches_ = 0, frames_ = 0;
    int viewport_[4] = {0, 0, 0, 0};
};

}  // namespace vr::app
