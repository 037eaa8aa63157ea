#pragma once
// A data folder of its own for each test, and game worlds made on it as a run of the game makes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/world/game_world.h"
#include "game/settings/settings_system.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"

namespace vr::game::testing {

class DataDir {
public:
    DataDir() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("vr-settings-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    void WritePrefs(const std::string& text) const { std::ofstream(path_ / "prefs.json") << text; }

private:
    std::filesystem::path path_;
};

// A started game on `dir`, with `scene` loaded when given.
inline std::unique_ptr<GameWorld> StartGame(const DataDir& dir, const std::string& scene = "") {
    Network::SetOverride(true);
    WorldOptions o;
    o.dataDir = dir.path().string();
    auto world = std::make_unique<GameWorld>(o);
    if (!scene.empty()) {
        LoadResult loaded = SceneManager::Of(*world)->LoadSceneNow(scene);
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        world->Step();
    }
    return world;
}

inline SettingsSystem& SettingsOf(World& world) {
    SettingsSystem* s = SettingsSystem::Of(world);
    EXPECT_NE(s, nullptr);
    return *s;
}

// True when a warning or error has been logged that contains every one of `parts`.
inline bool WarnedAbout(std::initializer_list<std::string> parts) {
    for (const LogRecord& r : Log::Records()) {
        if (r.level < LogLevel::Warning) continue;
        bool all = true;
        for (const std::string& p : parts) all = all && r.text.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace vr::game::testing
