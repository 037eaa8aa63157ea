#pragma once
// The real gameplay scene on a headless world, with a recording ad backend and a fixed network answer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/world/game_world.h"
#include "game/state/gameplay_manager.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ad_service.h"
#include "platform/services/network.h"
#include "platform/ui/register_ui.h"

namespace vr::game::testing {

class GameplayScene {
public:
    // `beforeLoad` runs on the fresh world (its preference store is in place), before the scene loads.
    explicit GameplayScene(std::function<void()> beforeLoad = {}, bool networkUp = true) {
        // Idempotent; the headless world may not list these yet.
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Log::Clear();
        Network::SetOverride(networkUp);
        if (beforeLoad) beforeLoad();
        LoadResult loaded = SceneManager::Of(world)->LoadSceneNow("Gameplay");
        EXPECT_TRUE(loaded.ok()) << loaded.message();
        gameplay = GameplayManager::instance.Get();
        if (AdService::instance) {
            auto backend = std::make_unique<RecordingAdBackend>();
            ads = backend.get();
            AdService::instance->SetBackend(std::move(backend));
        }
    }
    ~GameplayScene() { Network::SetOverride(std::nullopt); }

    int Interstitials() const {
        return AdService::instance ? AdService::instance->Count(AdKind::Interstitial) : 0;
    }
    HeadlessAudioBackend* sounds() { return AudioSystem::Of(world).recorder(); }

    GameWorld world;
    GameplayManager* gameplay = nullptr;
    RecordingAdBackend* ads = nullptr;
};

}  // namespace vr::game::testing
