#include "app/window/window_session.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <iostream>
#include <thread>

#include "app/input_script.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/prefs_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/house_ads.h"

namespace vr::app {

WindowSession::ImGuiContextGuard::~ImGuiContextGuard() {
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
}

WindowSession::ImGuiBackend::~ImGuiBackend() {
    if (sdl) ImGui_ImplSDL2_Shutdown();
}

WindowSession::~WindowSession() {
    // The world's objects may still hold GL names: it goes before the renderer.
    game_.reset();
    world_.reset();
    renderer_.reset();
}

int WindowSession::Open(const Options& options) {
    // The music loop takes longer to synthesise than the window takes to open: render it alongside.
    AudioClips::PrebuildInBackground(AudioSystem::DefaultSoundsFile());
    std::optional<ScriptPlayer> script;
    if (!options.script.empty()) {
        ScriptParse parsed = LoadScript(options.script);
        if (!parsed.ok()) {
            std::cerr << parsed.error << "\n";
            return 2;
        }
        script.emplace(std::move(parsed.commands));
    }

    // Glyphs bake on a worker while the window opens; nothing else touches the atlas until then.
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    painter_.LoadFonts();
    std::jthread baker([&io] { io.Fonts->Build(); });

    WindowSettings ws;
    ws.width = options.width;
    ws.height = options.height;
    ws.fullscreen = options.fullscreen;
    ws.vsync = !options.noVsync && options.benchFrames == 0;
    std::string error;
    if (!window_.Open(ws, error)) {
        std::cerr << "velvetrope: " << error << "\n";
        return 1;
    }
    baker.join();

    imguiBackend_.sdl = ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.context());
    if (!uiRenderer_.Init()) {
        std::cerr << "velvetrope: " << uiRenderer_.error() << "\n";
        return 1;
    }
    // The atlas lives on in its texture: its pixels, the font files and the bake's working data
    // would otherwise stay for the whole run.
    io.Fonts->ClearInputData();
    io.Fonts->ClearTexData();
    painter_.ReleaseFontFiles();
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init()) {
        Log::Error("The renderer cannot run here: {0}", renderer_->error());
        renderer_.reset();
    }

    // One pacing for the whole run: a scene change must not reset the gap or the cap.
    auto pacing = std::make_shared<HouseAdsPacing>();
    AdService::SetDefaultBackendFactory(
        [pacing] { return std::make_unique<HouseAds>(HouseAdsSettings{}, pacing); });
    WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir.empty() ? vr::DefaultDataDir().string() : options.dataDir;
    world_ = std::make_unique<GameWorld>(wo);
    auto mixer = std::make_unique<MixerAudioBackend>();
    Log::Info("Audio driver: {0}", mixer->open() ? mixer->driver() : std::string("none"));
    AudioSystem::Of(*world_).SetBackend(std::move(mixer));

    if (SceneManager* scenes = SceneManager::Of(*world_)) {
        LoadResult loaded = scenes->LoadSceneNow(options.scene);
        if (!loaded.ok()) {
            std::cerr << "velvetrope: could not load scene " << options.scene << ":\n"
                      << loaded.message() << "\n";
            return 1;
        }
    }
    game_.emplace(options, window_, painter_, uiRenderer_, renderer_.get(), *world_, std::move(script));
    return 0;
}

void WindowSession::Flush() {
    if (!world_) return;
    // A failure is reported by the store itself, once; a store that could not read its file stays away from
    // it.
    if (auto* prefs = world_->GetSystem<PrefsSystem>()) prefs->Flush();
}

}  // namespace vr::app
