#pragma once
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "tests/platform/scene/test_components.h"

namespace vr::scenetest {

// True if some error line of the log contains `text`.
inline bool LoggedError(const std::string& text) {
    for (const LogRecord& r : Log::Records())
        if (r.level == LogLevel::Error && r.text.find(text) != std::string::npos) return true;
    return false;
}

// A world with a scene manager that sees only what the test gives it (no content folder).
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Journal().clear();
        Log::Clear();
        scenes = world.AddSystem<SceneManager>(&world, "/nonexistent/content");
    }

    LoadResult Load(const std::string& json) { return scenes->LoadSceneFromString(json, "test.json"); }

    template <class T>
    T* Get(const std::string& path) {
        GameObject* go = world.Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    World world;
    SceneManager* scenes = nullptr;
};

}  // namespace vr::scenetest
