/*
 * Maps scene names to build indices, replaces the world's scene, and creates template instances.
 * The build order is fetched on first use and cached until a new one is set. LoadScene only queues
 * an index for the end of the frame, while the LoadSceneNow overloads and LoadSceneFromString act
 * at once; all of them end in Replace, which clears the world, loads the content and records the
 * result. Instancing bypasses Replace and leaves the active scene's record alone.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/log.h"

namespace vr {

SceneManager::SceneManager(World* world, std::string contentRoot)
    : world_(world), library_(std::move(contentRoot)) {}

// Queued end-of-frame work captures a plain this pointer and checks this flag before using it.
SceneManager::~SceneManager() {
    *alive_ = false;
}

const std::vector<std::string>& SceneManager::Order() {
    // A failed fetch is cached too, as an empty order with its reason in orderError_, until
    // SetBuildOrder resets the flag.
    if (!orderLoaded_) {
        orderError_.clear();
        auto order = library_.BuildOrder(orderError_);
        order_ = order ? std::move(*order) : std::vector<std::string>{};
        orderLoaded_ = true;
    }
    return order_;
}

void SceneManager::SetBuildOrder(std::vector<std::string> names) {
    library_.SetBuildOrder(std::move(names));
    orderLoaded_ = false;
}

int SceneManager::SceneCount() {
    return static_cast<int>(Order().size());
}

// If a name appears twice in the order, the first index is returned.
int SceneManager::IndexOf(const std::string& name) {
    const auto& order = Order();
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOf(int index) {
    const auto& order = Order();
    if (index < 0 || index >= static_cast<int>(order.size())) return "";
    return order[static_cast<size_t>(index)];
}

bool SceneManager::LoadScene(int index) {
    // NameOf also makes sure the order was fetched, so orderError_ is current when the message
    // uses it.
    if (NameOf(index).empty()) {
        Log::Error("Scene with build index {0} is not in the build order{1}", index,
                   orderError_.empty() ? "" : " (" + orderError_ + ")");
        return false;
    }
    // Several requests in one frame: the last one wins, as the scene is replaced once.
    bool queued = pendingIndex_ >= 0;
    // With LoadScene(1) and then LoadScene(3) in one frame, the first call queues the callback and
    // the second only changes the index, so scene 3 is loaded once.
    pendingIndex_ = index;
    if (queued) return true;
    std::weak_ptr<bool> alive = alive_;
    world_->AtEndOfFrame([this, alive] {
        if (alive.expired() || !*alive.lock()) return;
        int next = pendingIndex_;
        // Cleared before the load, so a LoadScene call made during it queues a new callback
        // instead of changing an index that was already taken.
        pendingIndex_ = -1;
        LoadSceneNow(next);
    });
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene \"{0}\" is not in the build order{1}", name,
                   orderError_.empty() ? "" : " (" + orderError_ + ")");
        return false;
    }
    return LoadScene(index);
}

LoadResult SceneManager::LoadSceneNow(int index) {
    const std::string name = NameOf(index);
    if (name.empty()) {
        LoadResult bad;
        // A broken scenes.json is the real problem; say that rather than "not in the order".
        bad.errors.push_back(orderError_.empty()
                                 ? "scene build index " + std::to_string(index) + " is not in the build order"
                                 : orderError_);
        return bad;
    }
    return LoadSceneNow(name);
}

LoadResult SceneManager::LoadSceneNow(const std::string& name) {
    std::string error;
    auto doc = library_.Scene(name, error);
    // The document is fetched before anything is cleared, so a scene that cannot be read leaves
    // the current one standing.
    if (!doc) {
        LoadResult bad;
        bad.errors.push_back(error);
        Log::Error("{0}", error);
        return bad;
    }
    // A scene outside the build order can still be loaded by name; its index is then -1.
    return Replace(*doc, IndexOf(name), name);
}

LoadResult SceneManager::LoadSceneFromString(const std::string& json, const std::string& pretendFileName) {
    ContentDoc doc{pretendFileName, {}};
    std::string error;
    if (!ContentLibrary::Parse(json, pretendFileName, doc.json, error)) {
        LoadResult bad;
        bad.errors.push_back(error);
        return bad;
    }
    // The name in the JSON is used if it is a string, otherwise the file name given by the caller.
    std::string name = doc.json.is_object() && doc.json.contains("name") && doc.json["name"].is_string()
                           ? doc.json["name"].get<std::string>()
                           : pretendFileName;
    return Replace(doc, IndexOf(name), name);
}

// The old scene is gone before the new content is built, so content errors leave neither scene in
// the world. Index and name are recorded in either case.
LoadResult SceneManager::Replace(const ContentDoc& doc, int index, const std::string& name) {
    world_->ClearScene();
    lastLoad_ = LoadSceneObjects(*world_, library_, doc);
    activeIndex_ = index;
    activeName_ = name;
    if (!lastLoad_.ok()) {
        Log::Error("Scene \"{0}\" did not load:", name);
        for (const std::string& e : lastLoad_.errors) Log::Error("{0}", e);
    }
    return lastLoad_;
}

LoadResult SceneManager::TryInstantiate(const std::string& templateName, Vec3 position, Quat rotation,
                                        GameObject* parent) {
    // Pose first, then wake: Awake sees where the instance stands. The batch holds hooks back.
    world_->BeginLoadBatch();
    // The loader opens and closes a batch of its own inside this one, so its closing does not wake
    // the instance before the pose is set.
    LoadResult result =
        InstantiateTemplate(*world_, library_, templateName, parent ? &parent->transform() : nullptr);
    if (result.ok()) {
        Transform& t = result.roots.front()->transform();
        t.SetPosition(position);
        t.SetRotation(rotation);
    }
    // Reached on success and failure alike, so the outer batch is always closed.
    world_->EndLoadBatch();
    if (!result.ok()) {
        Log::Error("Instantiate(\"{0}\") failed:", templateName);
        for (const std::string& e : result.errors) Log::Error("{0}", e);
    }
    return result;
}

GameObject* SceneManager::Instantiate(const std::string& templateName, Vec3 position, Quat rotation,
                                      GameObject* parent) {
    LoadResult result = TryInstantiate(templateName, position, rotation, parent);
    return result.ok() ? result.roots.front() : nullptr;
}

}  // namespace vr
