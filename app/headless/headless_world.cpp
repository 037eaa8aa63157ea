/*
 * Seeds the world's random generator from the options; the HeadlessWorld constructor applies the
 * same setup to itself.
 */
#include "app/headless/headless_world.h"

#include "platform/core/log.h"

namespace vr {

void SetUpWorld(World& world, const WorldOptions& options) {
    world.random.Seed(options.seed);
}

HeadlessWorld::HeadlessWorld(const WorldOptions& options) { SetUpWorld(*this, options); }

HeadlessWorld::~HeadlessWorld() = default;

}  // namespace vr
