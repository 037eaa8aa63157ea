#pragma once
// The game's own rules over its content (tools, customers, sounds, quests, clip events), and the
// whole content check that content_check and the tests run.
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene/content_library.h"

namespace vr::game {

// Adds the game's rules to ContentRules (idempotent). Call after the component types are registered.
void RegisterContentRules();

// Every problem in the library's content: build order, scenes and templates as the loader sees them,
// animation clips and controllers, sound recipes, then every registered rule. Each problem is said
// once. `world` is only used to build and bind objects, never run them.
std::vector<std::string> CheckContent(World& world, ContentLibrary& library);

}  // namespace vr::game
