#include "app/window/window_run.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/frame_clock.h"
#include "app/world/game_world.h"
#include "app/input_script.h"
#include "app/window/ad_overlay.h"
#include "app/window/dev_overlay.h"
#include "app/window/gl_window.h"
#include "app/window/ui_gl_renderer.h"
#include "app/script_player.h"
#include "app/window/ui_painter.h"
#include "platform/prefs/prefs_store.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/core/log.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_router.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/prefs/prefs_system.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/gl/renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/house_ads.h"
#include "platform/ui/ui_system.h"

namespace vr::app {
namespace {

using Clock = std::chrono::steady_clock;
// Taken during static initialisation, the closest this process gets to its own start.
const Clock::time_point g_processStart = Clock::now();

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool SaveFrame(const std::string& path, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    FlipRows(rgba, w, h);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WritePng(path, w, h, rgba);
}

struct ImGuiContextGuard {
    ~ImGuiContextGuard() {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    }
};

// Lives inside the window's lifetime: the SDL backend lets go of its cursors before SDL video stops.
struct ImGuiSession {
    bool sdl = false;
    ~ImGuiSession() {
        if (sdl) ImGui_ImplSDL2_Shutdown();
    }
};

// The whole running game with its devices; one frame at a time.
class Game {
public:
    Game(const Options& o, GlWindow& window, UiPainter& painter, UiGlRenderer& uiRenderer, Renderer* renderer,
         World& world, std::optional<ScriptPlayer> script)
        : options_(o),
          window_(window),
          painter_(painter),
          uiRenderer_(uiRenderer),
          renderer_(renderer),
          world_(world),
          input_(InputSystem::Of(world)->state),
          ui_(world.GetSystem<UISystem>()),
          router_(input_, ui_),
          script_(std::move(script)),
          automated_(script_ || !o.screenshot.empty() || o.benchFrames > 0) {
        // Scripted clicks meet the house ads first, like real ones, so a script can close a card.
        if (script_) script_->clickTaker = [this](Vec2 p) { return ads_.Click(p, ScreenSize()); };
    }

    bool quit = false;
    DevOverlay dev;

    void HandleEvents() {
        SDL_Event e;
        Vec2 screen = ScreenSize();
        const ImGuiIO& io = ImGui::GetIO();
        while (SDL_PollEvent(&e)) {
            ImGui_ImplSDL2_ProcessEvent(&e);
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_WINDOWEVENT) WindowEvent(e.window.event);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && WindowKey(e.key.keysym)) continue;
            bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                         e.type == SDL_MOUSEWHEEL;
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID &&
                ads_.Click({float(e.button.x), float(e.button.y)}, screen))
                continue;
            if (e.type == SDL_FINGERDOWN && ads_.Click({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, screen))
                continue;
            if (mouse && io.WantCaptureMouse && !input_.pointerCaptured) continue;
            if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && io.WantCaptureKeyboard) continue;
            FeedSdlEvent(e, router_, input_, screen);
        }
    }

    // Logic steps for this frame, with scripted input applied before each.
    void Steps(int count) {
        if (ui_) ui_->SetScreenSize(ScreenSize().x, ScreenSize().y);
        UpdateCapture();
        for (int i = 0; i < count && !quit; ++i) {
            if (script_) script_->Apply(world_.time.time, router_, ScreenSize());
            world_.Step();
            if (options_.seconds && world_.time.time + 1e-6 >= *options_.seconds) quit = true;
        }
    }

    // `phases` (may be null) receives the world and UI times, each finished on the GPU first.
    void Draw(double* phases = nullptr) {
        int w = 0, h = 0;
        window_.Size(w, h);
        auto start = Clock::now();
        if (renderer_) {
            renderer_->Render(world_, w, h);
            glFlush();  // llvmpipe starts rasterising the world while the UI is built
        } else {
            glViewport(0, 0, w, h);
            glClearColor(0.08f, 0.05f, 0.16f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (phases) {
            glFinish();
            phases[0] += MsSince(start);
            start = Clock::now();
        }
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        if (ui_) painter_.Paint(ImGui::GetBackgroundDrawList(), ui_->BuildDrawList());
        ads_.Draw(ImGui::GetForegroundDrawList(), painter_, ScreenSize());
        dev.Draw(world_);
        ImGui::Render();
        uiRenderer_.Render(ImGui::GetDrawData(), w, h);
        if (phases) {
            glFinish();
            phases[1] += MsSince(start);
        }
    }

    bool Screenshot(const std::string& path) {
        int w = 0, h = 0;
        window_.Size(w, h);
        if (!SaveFrame(path, w, h)) {
            Log::Error("Could not save the screenshot to {0}", path);
            return false;
        }
        Log::Info("Screenshot of game time {0} s saved to {1}", world_.time.time, path);
        return true;
    }

private:
    Vec2 ScreenSize() const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.sdl(), &w, &h);
        return {float(std::max(1, w)), float(std::max(1, h))};
    }

    // Focus and minimising go to the input state, where the game reads them to pause and mute.
    // Scripted and timed runs must not pause because a desktop took the focus: they only let go.
    void WindowEvent(Uint8 event) {
        if (automated_) {
            if (event == SDL_WINDOWEVENT_FOCUS_LOST) router_.ReleaseAll();
            return;
        }
        switch (event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: router_.SetFocused(false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: router_.SetFocused(true); break;
            case SDL_WINDOWEVENT_MINIMIZED: router_.SetMinimised(true); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: router_.SetMinimised(false); break;
            default: break;
        }
    }

    // Keys that belong to the window, not the game.
    bool WindowKey(const SDL_Keysym& k) {
        bool altEnter = (k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) && (k.mod & KMOD_ALT);
        if (k.scancode == SDL_SCANCODE_F11 || altEnter) {
            window_.ToggleFullscreen();
            return true;
        }
        if (k.scancode == SDL_SCANCODE_F1) {
            dev.showScene = !dev.showScene;
            return true;
        }
        if (k.scancode == SDL_SCANCODE_F3) {
            dev.showStats = !dev.showStats;
            return true;
        }
        return false;
    }

    void UpdateCapture() {
        // Look the rig up again only when the one we had is gone or switched off.
        if (!rig_ || !rig_->isActiveAndEnabled()) {
            if (++sinceLookup_ >= 15 || !rig_) {
                sinceLookup_ = 0;
                FirstPersonController* found = world_.FindObjectOfType<FirstPersonController>();
                rig_ = found ? Ref<FirstPersonController>(found) : Ref<FirstPersonController>();
            }
        }
        bool wanted = rig_ && rig_->isActiveAndEnabled() && !AdOverlay::Blocking() && !dev.showScene;
        router_.SetCaptureWanted(wanted);
        bool capture = router_.ShouldCapture();
        if (capture == input_.pointerCaptured) return;
        input_.pointerCaptured = capture;
        if (ui_ && capture) ui_->CancelPointers();
        // Automated runs keep the real mouse alone.
        if (!automated_) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
    }

    const Options& options_;
    GlWindow& window_;
    UiPainter& painter_;
    UiGlRenderer& uiRenderer_;
    Renderer* renderer_;
    World& world_;
    InputState& input_;
    UISystem* ui_;
    InputRouter router_;
    std::optional<ScriptPlayer> script_;
    bool automated_;
    AdOverlay ads_;
    Ref<FirstPersonController> rig_;
    int sinceLookup_ = 0;
};

struct Percentiles {
    double mean = 0, p99 = 0;
};

Percentiles Summarise(std::vector<double> ms) {
    Percentiles p;
    if (ms.empty()) return p;
    for (double m : ms) p.mean += m;
    p.mean /= ms.size();
    std::sort(ms.begin(), ms.end());
    p.p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(std::ceil(ms.size() * 0.99)) - 1)];
    return p;
}

}  // namespace

int RunWindowed(const Options& options, std::ostream& out) {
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
    ImGuiContextGuard imguiContext;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    UiPainter painter;
    painter.LoadFonts();
    std::jthread baker([&io] { io.Fonts->Build(); });

    GlWindow window;
    WindowSettings ws;
    ws.width = options.width;
    ws.height = options.height;
    ws.fullscreen = options.fullscreen;
    ws.vsync = !options.noVsync && options.benchFrames == 0;
    std::string error;
    if (!window.Open(ws, error)) {
        std::cerr << "velvetrope: " << error << "\n";
        return 1;
    }
    baker.join();

    ImGuiSession imgui;
    imgui.sdl = ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
    UiGlRenderer uiRenderer;
    if (!uiRenderer.Init()) {
        std::cerr << "velvetrope: " << uiRenderer.error() << "\n";
        return 1;
    }

    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init()) {
        Log::Error("The renderer cannot run here: {0}", renderer->error());
        renderer.reset();
    }

    // One pacing for the whole run: a scene change must not reset the gap or the cap.
    auto pacing = std::make_shared<HouseAdsPacing>();
    AdService::SetDefaultBackendFactory([pacing] { return std::make_unique<HouseAds>(HouseAdsSettings{}, pacing); });
    WorldOptions wo;
    wo.seed = options.seed;
    wo.dataDir = options.dataDir.empty() ? vr::DefaultDataDir().string()
                                         : options.dataDir;
    auto world = std::make_unique<GameWorld>(wo);
    auto mixer = std::make_unique<MixerAudioBackend>();
    Log::Info("Audio driver: {0}", mixer->open() ? mixer->driver() : std::string("none"));
    AudioSystem::Of(*world).SetBackend(std::move(mixer));

    if (SceneManager* scenes = SceneManager::Of(*world)) {
        LoadResult loaded = scenes->LoadSceneNow(options.scene);
        if (!loaded.ok()) {
            std::cerr << "velvetrope: could not load scene " << options.scene << ":\n" << loaded.message() << "\n";
            return 1;
        }
    }

    Game game(options, window, painter, uiRenderer, renderer.get(), *world, std::move(script));
    int code = 0;
    if (!options.screenshot.empty()) {
        // Straight to the moment asked for (no drawing on the way), then one frame saved.
        const double at = *options.at;
        while (!game.quit && world->time.time + 0.5 * world->time.frameStep < at) {
            game.HandleEvents();
            game.Steps(1);
        }
        game.Draw();
        code = game.Screenshot(options.screenshot) ? 0 : 1;
        window.Swap();
    } else if (options.benchFrames > 0) {
        std::vector<double> frames;
        frames.reserve(options.benchFrames);
        double firstFrame = 0;
        // logic, world, ui, present: summed over the frames, only with --bench-phases.
        double phases[4] = {0, 0, 0, 0};
        for (int i = 0; i < options.benchFrames && !game.quit; ++i) {
            auto start = Clock::now();
            game.HandleEvents();
            game.Steps(1);
            auto drawn = Clock::now();
            game.Draw(options.benchPhases ? &phases[1] : nullptr);
            auto presented = Clock::now();
            window.Swap();
            frames.push_back(MsSince(start));
            phases[0] += std::chrono::duration<double, std::milli>(drawn - start).count();
            phases[3] += MsSince(presented);
            if (i == 0) firstFrame = MsSince(g_processStart);
        }
        Percentiles p = Summarise(frames);
        char line[160];
        std::snprintf(line, sizeof line, "frames=%zu mean_ms=%.2f p99_ms=%.2f first_frame_ms=%.1f", frames.size(),
                      p.mean, p.p99, firstFrame);
        out << line << "\n";
        if (options.benchPhases && !frames.empty()) {
            double n = static_cast<double>(frames.size());
            std::snprintf(line, sizeof line, "phases_ms logic=%.2f world=%.2f ui=%.2f present=%.2f", phases[0] / n,
                          phases[1] / n, phases[2] / n, phases[3] / n);
            out << line << "\n";
        }
        if (renderer) {
            const RenderStats& st = renderer->stats();
            Log::Info("Last frame: {0} draw calls, {1} instances, {2} triangles", st.drawCalls, st.instances,
                      st.triangles);
        }
    } else {
        double accumulator = 0;
        auto last = Clock::now();
        while (!game.quit) {
            auto now = Clock::now();
            double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            game.HandleEvents();
            FrameDrain drain = DrainFrames(accumulator, elapsed, world->time.frameStep);
            accumulator = drain.remainder;
            game.Steps(drain.steps);
            game.dev.RecordFrame(elapsed * 1000.0, drain.steps);
            game.Draw();
            window.Swap();
        }
        char line[96];
        std::snprintf(line, sizeof line, "ran %lld frames, %.2f s of game time",
                      static_cast<long long>(world->time.frameCount), world->time.time);
        out << line << "\n";
    }

    if (auto* prefs = world->GetSystem<PrefsSystem>(); prefs && !prefs->Flush())
        Log::Error("Could not save the preferences to {0}", prefs->store().path().string());
    world.reset();
    renderer.reset();
    return code;
}

}  // namespace vr::app
