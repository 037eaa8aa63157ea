// Checks everything under content/ in a headless world, without running any of it: scenes and
// templates as the loader sees them, animation clips and controllers, sound recipes, and the
// game's own rules. Prints every problem; exit status 1 if there is any.
//
//   content_check [CONTENT_DIR]     (default: VR_CONTENT_DIR, else the source tree's content/)
#include <cstdio>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/content_rules.h"
#include "platform/core/log.h"
#include "platform/scene/content_library.h"

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : vr::ContentRoot();
    vr::Log::SetPrintLevel(vr::LogLevel::Off);  // a component may log while it is built; we report ourselves
    vr::GameWorld world;                        // registers every component type first
    vr::game::RegisterContentRules();
    vr::ContentLibrary library(root);

    const std::vector<std::string> problems = vr::game::CheckContent(world, library);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    std::printf("content_check: %zu scenes, %zu templates in %s: %zu problem%s\n",
                library.SceneNames().size(), library.TemplateNames().size(), root.c_str(), problems.size(),
                problems.size() == 1 ? "" : "s");
    return problems.empty() ? 0 : 1;
}
