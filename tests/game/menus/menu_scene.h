/*
 * Loads the MainMenu scene into a fresh world and gives a test the controller, lookup by path,
 * button presses, and counts of recorded ads and open panels. The constructor forces the network
 * answer, lets the caller seed state, loads the scene and steps one frame. The destructor then
 * clears the network override, the URL launcher and the quit state, which are static and would
 * otherwise carry over into the next test.
 */
#pragma once
// The real "MainMenu" scene, headless, for the menu's tests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/menus/ad_placements.h"
#include "game/menus/club_selection.h"
#include "game/menus/main_menu_controller.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_service.h"
#include "platform/services/application.h"
#include "platform/services/network.h"
#include "platform/services/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace vr::game::testing {

// The real "MainMenu" scene with a recording ad backend and a fixed network answer.
class MenuScene {
public:
    explicit MenuScene(std::function<void()> beforeLoad = {}, bool networkUp = true) {
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Log::Clear();
        Network::SetOverride(networkUp);
        // Runs when the world exists but before any scene object does, so whatever it stores is in
        // place when the scene's components first read it.
        if (beforeLoad) beforeLoad();
        scenes = SceneManager::Of(world);
        LoadResult loaded = scenes->LoadSceneNow("MainMenu");
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        menu = MainMenuController::instance.Get();
        // Swapped in between the load and the first step, so ads requested during Start already go
        // to the recording backend.
        if (AdService::instance) AdService::instance->SetBackend(std::make_unique<RecordingAdBackend>());
        world.Step();  // the first frame: Start
    }
    ~MenuScene() {
        Network::SetOverride(std::nullopt);
        UrlOpener::SetLauncher(nullptr);
        Application::ResetQuit();
    }

    int Ads(AdKind kind) const { return AdService::instance ? AdService::instance->Count(kind) : 0; }
    HeadlessAudioBackend* sounds() { return AudioSystem::Of(world).recorder(); }

    // By path from a root, switched off or not.
    GameObject* FindAny(const std::string& path) const {
        // "MenuCanvas/MainMenuPanel" splits into root "MenuCanvas" and child path "MainMenuPanel".
        // Without a slash, substr takes the whole path as the root name. Roots that share a name
        // are tried in turn until one holds the child path.
        size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        for (GameObject* root : world.Roots()) {
            if (root->name != rootName) continue;
            if (slash == std::string::npos) return root;
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    bool Press(const std::string& path) {
        GameObject* go = FindAny(path);
        EXPECT_TRUE(go) << path;
        Button* b = go ? go->GetComponent<Button>() : nullptr;
        EXPECT_TRUE(b) << path;
        return b && b->Press();
    }

    // The six menu panels, in the order CloseAllPanels takes them.
    std::vector<std::pair<std::string, GameObject*>> Panels() const {
        return {{"quit", menu->quitePanel.Get()},         {"settings", menu->settingsPanel.Get()},
                {"loading", menu->loadingPanel.Get()},    {"main", menu->mainMenuPanel.Get()},
                {"mode", menu->ModeSelectionPanel.Get()}, {"club", menu->ClubSelectionPanel.Get()}};
    }
    // "main" when only the main panel is open, "" when none is, "main+quit" when two are.
    std::string OpenPanels() const {
        std::string open;
        // Names join in the order of Panels, so quit and main open together read "quit+main". An
        // unset panel is skipped.
        for (auto& [name, panel] : Panels())
            if (panel && panel->activeSelf()) open += (open.empty() ? "" : "+") + name;
        return open;
    }

    GameWorld world;
    SceneManager* scenes = nullptr;
    // Taken once after the load and not refreshed if a test changes scene.
    MainMenuController* menu = nullptr;
};

}  // namespace vr::game::testing
