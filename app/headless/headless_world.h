#pragma once
// A whole game world on headless backends: every facility added, every component type registered.
// Used by the executable's --headless mode, the tests and the benchmarks.
#include <cstdint>
#include <string>

#include "platform/core/world.h"

namespace vr {

struct WorldOptions {
    uint64_t seed = 1;
    std::string dataDir;  // where the preference file lives; empty: a fresh in-memory store
};

// Adds the facilities to a world and registers every component type (idempotent).
void SetUpWorld(World& world, const WorldOptions& options);

class HeadlessWorld : public World {
public:
    explicit HeadlessWorld(const WorldOptions& options = {});
    ~HeadlessWorld();
};

}  // namespace vr
