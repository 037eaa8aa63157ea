#include "app/window/window_session.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <exception>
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
    std::optional<ScriptPlayer> script;
    if (!options.script.empty()) {
        ScriptParse parsed = LoadScript(options.script);
        if (!parsed.ok()) {
            std::cerr << parsed.error << "\n";
            return 2;
        }
        script.emplace(std::move(parsed.commands));
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();

    // One pacing for the whole run: a scene change must not reset the gap or the cap.
    auto pacing = std::make_shared<HouseAdsPacing>();
    AdService::SetDefaultBackendFactory(
        [pacing] { return std::make_unique<HouseAds>(HouseAdsSettings{}, pacing); });
    WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir.empty() ? vr::DefaultDataDir().string() : options.dataDir;

    // The fonts, the world and its first scene need no window: a worker makes them while the
    // window opens. Nothing else touches the atlas meanwhile, and the window logs nothing until the
    // worker is done. The scene's sounds move to the device once it is open.
    std::exception_ptr failed;
    LoadResult loaded;
    std::jthread maker([&] {
        try {
            // The loops a scene starts as it loads take longer to synthesise than the window takes
            // to open: render them alongside. The one-shots wait until the first frame is up.
            AudioClips::PrebuildInBackground(AudioSystem::DefaultSoundsFile(), 2, true);
            painter_.LoadFonts();
            io.Fonts->Build();
            // The baked pixels are all the atlas needs from here: the font files and the bake's
            // working data go before the world claims its memory.
            io.Fonts->ClearInputData();
            painter_.ReleaseFontFiles();
            world_ = std::make_unique<GameWorld>(wo);
            if (SceneManager* scenes = SceneManager::Of(*world_))
                loaded = scenes->LoadSceneNow(options.scene);
        } catch (...) {
            failed = std::current_exception();
        }
    });

    WindowSettings ws;
    ws.width = options.width;
    ws.height = options.height;
    ws.fullscreen = options.fullscreen;
    ws.vsync = !options.noVsync && options.benchFrames == 0;
    std::string error;
    const bool opened = window_.Open(ws, error);
    maker.join();
    window_.LogOpening();
    if (failed) std::rethrow_exception(failed);
    if (!opened) {
        std::cerr << "velvetrope: " << error << "\n";
        return 1;
    }
    if (!loaded.ok()) {
        std::cerr << "velvetrope: could not load scene " << options.scene << ":\n"
                  << loaded.message() << "\n";
        return 1;
    }

    imguiBackend_.sdl = ImGui_ImplSDL2_InitForOpenGL(window_.sdl(), window_.context());
    if (!uiRenderer_.Init()) {
        std::cerr << "velvetrope: " << uiRenderer_.error() << "\n";
        return 1;
    }
    // The atlas lives on in its texture: its pixels would otherwise stay for the whole run.
    io.Fonts->ClearTexData();
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->Init()) {
        Log::Error("The renderer cannot run here: {0}", renderer_->error());
        renderer_.reset();
    }

    game_.emplace(options, window_, painter_, uiRenderer_, renderer_.get(), *world_, std::move(script));
    // Neither sound nor pads are needed to show the first frame: opening the audio device takes
    // 3-10 ms with a sound server. The voices the first steps started move over to it.
    game_->afterFirstFrame = [this] {
        auto mixer = std::make_unique<MixerAudioBackend>();
        Log::Info("Audio driver: {0}", mixer->open() ? mixer->driver() : std::string("none"));
        AudioSystem::Of(*world_).SetBackend(std::move(mixer));
        window_.OpenControllers();
#if defined(M_ARENA_MAX)
        // From here on blocks of 256 KiB and more are mapped for themselves and unmapped when
        // freed: the driver takes a fresh world vertex store (about 450 KiB) every frame, and left
        // to itself malloc would serve those from the heap, where the freed ones stay resident.
        // Lower, the UI's smaller stores would be faulted in afresh every frame too, which costs
        // more time than it saves memory. Not before the first frame: start-up frees and
        // reallocates big blocks often.
        mallopt(M_MMAP_THRESHOLD, 256 * 1024);
        // What start-up parsed, baked and synthesised and then let go goes back to the system.
        malloc_trim(0);
#endif
        AudioClips::PrebuildInBackground(AudioSystem::DefaultSoundsFile());
    };
    return 0;
}

void WindowSession::Flush() {
    if (!world_) return;
    // A failure is reported by the store itself, once; a store that could not read its file stays away from
    // it.
    if (auto* prefs = world_->GetSystem<PrefsSystem>()) prefs->Flush();
}

}  // namespace vr::app
