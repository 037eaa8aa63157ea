#pragma once
// The gameplay scene as the guard sees it, for the benchmarks that draw it offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "app/world/game_world.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/gl/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"
#include "platform/ui/register_ui.h"

namespace vr::bench {

// The gameplay scene run to `seconds`; the reason in `error` when it will not load.
inline bool LoadGuardView(GameWorld& world, double seconds, std::string& error) {
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAnimationComponents();
    Network::SetOverride(true);
    Log::SetPrintLevel(LogLevel::Off);
    LoadResult loaded = SceneManager::Of(world)->LoadSceneNow("Gameplay");
    if (!loaded.ok()) {
        error = loaded.message();
        return false;
    }
    while (world.time.time < seconds) world.Step();
    return true;
}

// One offscreen context for the whole program and `world` at the guard's view 14 s in; null (and the
// benchmark skipped with the reason) when either cannot be had.
inline OffscreenContext* OpenGuardView(benchmark::State& state, GameWorld& world, int width, int height) {
    static OffscreenContext context;
    static bool created = context.Create(width, height);
    if (!created) {
        state.SkipWithError(context.error().c_str());
        return nullptr;
    }
    std::string error;
    if (!LoadGuardView(world, 14.0, error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return &context;
}

// Builds the renderer's programs; false (and the benchmark skipped with the reason) when it cannot.
inline bool InitRenderer(benchmark::State& state, Renderer& renderer) {
    if (renderer.Init()) return true;
    state.SkipWithError(renderer.error().c_str());
    return false;
}

}  // namespace vr::bench
