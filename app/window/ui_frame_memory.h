#pragma once
// Whether this frame's UI is exactly last frame's: then, over a picture kept from the last frame,
// the UI needs drawing again only where the world under it is drawn again.
#include <cstdint>
#include <vector>

struct ImDrawData;

namespace vr::app {

class UiFrameMemory {
public:
    // Compares `data` with what the last call was given, and remembers it.
    bool SameAsLast(const ImDrawData* data);
    void Forget() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_, scratch_;
};

}  // namespace vr::app
