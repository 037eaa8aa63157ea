// Each input is loaded twice into one long-lived game world: as a scene, and as a template
// instantiated into that scene. A few frames run after each, then the scene is cleared, so faults
// that only show once objects wake, tick or die are found too, and state leaking between loads adds up.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "app/world/game_world.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"

namespace {

vr::GameWorld* gWorld = nullptr;
std::set<vr::GameObject*> gBaseline;  // roots the world starts with

constexpr int kFrames = 4;

void RunFrames() {
    for (int i = 0; i < kFrames; ++i) gWorld->Step();
}

// Objects marked to survive scene loads would otherwise pile up over a run.
void ClearAll() {
    gWorld->ClearScene();
    for (vr::GameObject* root : gWorld->Roots())
        if (!gBaseline.count(root)) gWorld->DestroyImmediate(root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vr::Log::SetPrintLevel(vr::LogLevel::Off);
    static vr::GameWorld world;
    gWorld = &world;
    for (vr::GameObject* root : world.Roots()) gBaseline.insert(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vr::SceneManager* scenes = vr::SceneManager::Of(*gWorld);
    scenes->LoadSceneFromString(text, "scenes/Fuzz.json");
    RunFrames();
    ClearAll();

    scenes->library().AddTemplate("Fuzz", text);
    if (scenes->LoadSceneFromString(R"({"name": "Host", "objects": [{"name": "Anchor"}]})",
                                    "scenes/Host.json")) {
        scenes->TryInstantiate("Fuzz", vr::Vec3{0, 0, 0}, vr::Quat{1, 0, 0, 0});
        RunFrames();
    }
    ClearAll();
    vr::Log::Clear();
    return 0;
}
