#pragma once
// The game world: every facility added, every component type registered. Headless backends until
// the window swaps in its audio device and draws it.
// Used by both run modes, the tests and the benchmarks.
#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace vr {

struct WorldOptions {
    uint64_t seed = 1;
    std::string dataDir;       // where the preference file lives; empty: a fresh in-memory store
    bool soundSamples = true;  // false: sounds keep only their lengths (nothing will be heard)
};

// Adds the facilities to a world and registers every component type (idempotent).
void SetUpWorld(World& world, const WorldOptions& options);

class GameWorld : public World {
public:
    explicit GameWorld(const WorldOptions& options = {});
    ~GameWorld();
};

}  // namespace vr
