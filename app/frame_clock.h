#pragma once
// Real time drained into fixed logic frames: every frame the window measures how long it took,
// adds it to an accumulator and runs as many whole steps as fit. The elapsed time is clamped first,
// so a stall (a breakpoint, a dragged window) costs a short hiccup instead of a minute of replay.
namespace vr::app {

struct FrameDrain {
    int steps = 0;         // World::Step() calls to make now
    double remainder = 0;  // what stays in the accumulator (slightly negative: borrowed)
};

// `elapsed` real seconds since the last frame (negative counts as 0), `step` seconds per logic
// frame, `maxElapsed` the clamp.
FrameDrain DrainFrames(double accumulator, double elapsed, double step, double maxElapsed = 0.25);

}  // namespace vr::app
