#pragma once
// Where a frame's pixels go: for every shape and hull the camera would draw, how many samples it
// rasterises, how many pass the depth test when drawn in the renderer's order, and how many are
// still its own in the finished frame. A measuring tool for benchmarks; a GL context must be current.
#include <cstdint>
#include <vector>

namespace vr {

class World;
class MeshRenderer;

struct OverdrawEntry {
    const MeshRenderer* source = nullptr;
    bool hull = false;
    uint64_t rasterised = 0;  // samples covered, depth test off
    uint64_t passed = 0;      // samples that passed the depth test in draw order
    uint64_t visible = 0;     // samples still showing once everything is drawn
};

struct OverdrawReport {
    int width = 0, height = 0;
    std::vector<OverdrawEntry> entries;  // in draw order
    uint64_t Total(uint64_t OverdrawEntry::*field) const;
    // `samples` as a share of one screen.
    double Screens(uint64_t samples) const;
};

// Draws what Camera::Main() sees of `world` once per measure (three passes, colour writes off)
// into the bound framebuffer, leaving its depth changed. Empty without a camera in `world`.
// Shapes in `skip` (InstanceData::source) are left out, as the renderer leaves out those it found hidden.
OverdrawReport MeasureOverdraw(const World& world, int width, int height,
                               const std::vector<const void*>& skip = {});

}  // namespace vr
