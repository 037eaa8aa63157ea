#pragma once
// Scenes by build index and name, scene changes at the end of the frame, and templates by name.
//
//   world.AddSystem<SceneManager>();
//   SceneManager::Of(world)->LoadScene("MainMenu");
//   GameObject* guest = SceneManager::Of(world)->Instantiate("Customer", spawn, Quat{1, 0, 0, 0});
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/core/world.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_loader.h"

namespace vr {

class SceneManager : public System {
public:
    // Defaults to the current world and the content root (VR_CONTENT_DIR or the source tree).
    explicit SceneManager(World* world = World::Current(), std::string contentRoot = ContentRoot());
    ~SceneManager() override;

    // The scene manager of a world, or nullptr when it has none.
    static SceneManager* Of(const World& world) { return world.GetSystem<SceneManager>(); }

    ContentLibrary& library() { return library_; }

    // Build order: index -> scene name (from scenes/scenes.json unless set).
    void SetBuildOrder(std::vector<std::string> names);
    int SceneCount();
    int IndexOf(const std::string& name);  // -1 if not in the build order
    std::string NameOf(int index);         // "" if out of range

    // Replaces the current scene once this frame is over; false (and a log line) for an unknown scene.
    bool LoadScene(int index);
    bool LoadScene(const std::string& name);

    // Replaces the current scene now (start-up, tests, tools).
    LoadResult LoadSceneNow(int index);
    LoadResult LoadSceneNow(const std::string& name);
    // Replaces the current scene with one given as text; `pretendFileName` names it in errors.
    LoadResult LoadSceneFromString(const std::string& json, const std::string& pretendFileName);

    int ActiveSceneIndex() const { return activeIndex_; }
    const std::string& ActiveSceneName() const { return activeName_; }
    // The most recent load's problems (also logged as errors).
    const LoadResult& LastLoad() const { return lastLoad_; }

    // A new instance of a template, awake already; position and rotation are in world space.
    // nullptr (and a log line) when the template is missing or broken.
    GameObject* Instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    LoadResult TryInstantiate(const std::string& templateName, Vec3 position, Quat rotation,
                              GameObject* parent = nullptr);

private:
    LoadResult Replace(const ContentDoc& doc, int index, const std::string& name);
    const std::vector<std::string>& Order();

    World* world_;
    ContentLibrary library_;
    std::vector<std::string> order_;
    bool orderLoaded_ = false;
    std::string orderError_;
    int pendingIndex_ = -1;
    int activeIndex_ = -1;
    std::string activeName_;
    LoadResult lastLoad_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // end-of-frame work outliving us
};

}  // namespace vr
