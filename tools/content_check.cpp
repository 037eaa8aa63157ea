// Loads every scene and template under content/ in a headless world, without running them,
// and prints every problem found. Exit status 1 if there is any.
//
//   content_check [CONTENT_DIR]     (default: VR_CONTENT_DIR, else the source tree's content/)
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/headless/headless_world.h"
#include "platform/core/log.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_loader.h"

namespace {

// The build order the game relies on: start-up, main menu, gameplay, and one extra scene.
constexpr int kRequiredScenes = 3;
constexpr const char* kMenuScene = "MainMenu";

}  // namespace

int main(int argc, char** argv) {
    const std::string root = argc > 1 ? argv[1] : vr::ContentRoot();
    vr::Log::SetPrintLevel(vr::LogLevel::Off);  // a component may log while it is built; we report ourselves
    vr::HeadlessWorld world;
    vr::ContentLibrary library(root);

    std::vector<std::string> errors;
    auto report = [&](const std::vector<std::string>& found) {
        for (const std::string& e : found) errors.push_back(e);
    };

    std::string orderError;
    auto order = library.BuildOrder(orderError);
    std::set<std::string> scenes;
    for (const std::string& s : library.SceneNames()) scenes.insert(s);
    if (!order) {
        errors.push_back(orderError);
    } else {
        if (static_cast<int>(order->size()) < kRequiredScenes)
            errors.push_back("scenes/scenes.json: lists " + std::to_string(order->size()) + " scenes, the game needs " +
                             std::to_string(kRequiredScenes) + " (start-up, menu, gameplay)");
        if (order->size() > 1 && (*order)[1] != kMenuScene)
            errors.push_back("scenes/scenes.json: build index 1 must be \"" + std::string(kMenuScene) + "\", not \"" +
                             (*order)[1] + "\"");
        for (size_t i = 0; i < order->size(); ++i)
            if (!scenes.count((*order)[i]))
                errors.push_back("scenes/scenes.json: build index " + std::to_string(i) + " names \"" + (*order)[i] +
                                 "\", but scenes/" + (*order)[i] + ".json does not exist");
    }

    for (const std::string& name : scenes) {
        std::string error;
        auto doc = library.Scene(name, error);
        if (!doc) {
            errors.push_back(error);
            continue;
        }
        if (doc->json.is_object() && doc->json.contains("name") && doc->json["name"] != name)
            errors.push_back(doc->file + ": field \"name\": the scene is stored as \"" + name + "\" but names itself " +
                             doc->json["name"].dump());
        report(vr::CheckScene(world, library, *doc).errors);
    }
    const std::vector<std::string> templates = library.TemplateNames();
    for (const std::string& name : templates) report(vr::CheckTemplate(world, library, name).errors);

    // A broken template placed by several scenes is reported by each; say it once.
    std::set<std::string> seen;
    int shown = 0;
    for (const std::string& e : errors)
        if (seen.insert(e).second) {
            std::printf("%s\n", e.c_str());
            ++shown;
        }
    std::printf("content_check: %zu scenes, %zu templates in %s: %d problem%s\n", scenes.size(), templates.size(),
                root.c_str(), shown, shown == 1 ? "" : "s");
    return shown == 0 ? 0 : 1;
}
