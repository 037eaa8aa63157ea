/*
 * Runs the game a frame at a time: takes in SDL events, advances the world and draws world and UI
 * into the back buffer. ImGui sees an event first, then the window keys and the ad cards may take
 * it, and what is left goes through the router into the input state. Steps settles whether the
 * pointer is captured, and HandleEvents goes by that flag when it next sorts mouse events. Draw
 * marks the first frame as drawn, which lets the next HandleEvents run the postponed start-up
 * work. Swapping the buffers is left to the caller.
 */
#include "app/window/window_game.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "app/window/gl_window.h"
#include "app/window/kept_back_buffer.h"
#include "app/window/ui_gl_renderer.h"
#include "app/window/ui_painter.h"
#include "platform/animation/animation_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/gl/renderer.h"
#include "platform/ui/ui_system.h"

namespace vr::app {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// GL returns the bottom row first while a PNG starts at the top, hence the flip between reading
// and writing.
bool SaveFrame(const std::string& path, int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    FlipRows(rgba, w, h);
    // Alpha is every fourth byte from index 3. Blending can leave it below 255, which would make
    // parts of the picture see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return WritePng(path, w, h, rgba);
}

}  // namespace

// Members initialise in header order, and the list depends on it: router_ takes input_ and ui_,
// automated_ reads script_ after the move, and windowSettings_ reads automated_. The world must
// already have an InputSystem, while ui_ may be null. The click handler captures this, so the
// object has to stay at one address.
WindowGame::WindowGame(const Options& o, GlWindow& window, UiPainter& painter, UiGlRenderer& uiRenderer,
                       Renderer* renderer, World& world, std::optional<ScriptPlayer> script)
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
      automated_(script_ || !o.screenshot.empty() || o.benchFrames > 0),
      windowSettings_(window.sdl(), !automated_) {
    // Scripted clicks meet the house ads first, like real ones, so a script can close a card.
    if (script_) script_->clickTaker = [this](Vec2 p) { return ads_.Click(p, ScreenSize()); };
}

void WindowGame::HandleEvents() {
    // The exchange empties the callback before calling it, so it cannot run a second time.
    if (drawn_ && afterFirstFrame) std::exchange(afterFirstFrame, nullptr)();
    SDL_Event e;
    Vec2 screen = ScreenSize();
    const ImGuiIO& io = ImGui::GetIO();
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) quit = true;
        if (e.type == SDL_WINDOWEVENT) WindowEvent(e.window.event);
        // Key repeats skip the window keys, so holding F11 toggles fullscreen once instead of
        // flickering.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && WindowKey(e.key.keysym.scancode, e.key.keysym.mod))
            continue;
        bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                     e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEWHEEL;
        // SDL also turns touches into mouse events. Those are left out here because the finger
        // event below makes the same test, and one tap would otherwise click an ad twice.
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID &&
            ads_.Click({float(e.button.x), float(e.button.y)}, screen))
            continue;
        // Finger positions are fractions of the window: x = 0.5 in a 1280 wide window becomes 640.
        if (e.type == SDL_FINGERDOWN && ads_.Click({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, screen))
            continue;
        // While the game holds the pointer, mouse events reach it even if ImGui wants them.
        if (mouse && io.WantCaptureMouse && !input_.pointerCaptured) continue;
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && io.WantCaptureKeyboard) continue;
        FeedSdlEvent(e, router_, input_, screen);
    }
}

// With a count of 0 the world stands still, but screen size, capture and window settings are still
// brought up to date.
void WindowGame::Steps(int count) {
    if (ui_) ui_->SetScreenSize(ScreenSize().x, ScreenSize().y);
    if (auto* animation = world_.GetSystem<AnimationSystem>())
        animation->SetViewAspect(ScreenSize().x / std::max(ScreenSize().y, 1.0f));
    UpdateCapture();
    windowSettings_.Update(world_);
    for (int i = 0; i < count && !quit; ++i) {
        if (script_) script_->Apply(world_.time.time, router_, ScreenSize());
        world_.Step();
        // The small allowance accepts a time that rounding left a hair short: with a limit of 2, a
        // time of 1.9999995 ends the run instead of costing one more step.
        if (options_.seconds && world_.time.time + 1e-6 >= *options_.seconds) quit = true;
    }
}

void WindowGame::Draw(double* phases) {
    int w = 0, h = 0;
    window_.Size(w, h);
    if (!drawn_ && renderer_) keptBackBuffer_ = SwapKeepsBackBuffer();
    drawn_ = true;
    // The UI is built first: whether it changed decides how much of the world is drawn again.
    auto start = Clock::now();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (ui_) painter_.Paint(ImGui::GetBackgroundDrawList(), ui_->BuildDrawList());
    // The foreground list lies above ImGui's windows and the background list below them, so ad
    // cards cover both the game's UI and the developer windows.
    ads_.Draw(ImGui::GetForegroundDrawList(), painter_, ScreenSize());
    dev.Draw(world_);
    ImGui::Render();
    const bool uiSame = uiMemory_.SameAsLast(ImGui::GetDrawData());
    const double uiBuilt = MsSince(start);
    start = Clock::now();
    const DamageRegion* region = nullptr;
    if (renderer_) {
        // The last argument is 1 only if the back buffer still holds the previous frame and the UI
        // over it is unchanged. If either fails, it is 0.
        renderer_->Render(world_, w, h, keptBackBuffer_ && uiSame ? 1 : 0);
        region = &renderer_->drawnRegion();
        glFlush();  // llvmpipe starts rasterising the world while the UI is uploaded
    } else {
        glViewport(0, 0, w, h);
        glClearColor(0.08f, 0.05f, 0.16f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (phases) {
        // GL calls return before their work is done. Waiting here keeps world drawing from being
        // counted as UI time, and since the wait costs speed it happens only when times are asked
        // for.
        glFinish();
        phases[0] += MsSince(start);
        start = Clock::now();
    }
    // Outside the redrawn boxes the old frame still shows its UI. Blending translucent UI over it
    // again would change its colours, so the UI is held to the same boxes as the world.
    if (region && !region->full) {
        std::vector<std::array<int, 4>> boxes;
        // Corners become origin and size: (10, 20) to (110, 70) turns into 10, 20, 100, 50.
        for (const PixelRect& r : region->rects) boxes.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        uiRenderer_.LimitTo(std::move(boxes));
        uiRenderer_.Render(ImGui::GetDrawData(), w, h);
        uiRenderer_.Unlimited();
    } else {
        uiRenderer_.Render(ImGui::GetDrawData(), w, h);
    }
    if (phases) {
        glFinish();
        // Building the UI came before the world was drawn but belongs to the UI's share. Both
        // entries are added to, so the caller zeroes them and can sum over many frames.
        phases[1] += uiBuilt + MsSince(start);
    }
}

bool WindowGame::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    window_.Size(w, h);
    if (!SaveFrame(path, w, h)) {
        Log::Error("Could not save the screenshot to {0}", path);
        return false;
    }
    Log::Info("Screenshot of game time {0} s saved to {1}", world_.time.time, path);
    return true;
}

// Measured in window units, as mouse events are. The floor of 1 keeps divisions by the size valid.
Vec2 WindowGame::ScreenSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.sdl(), &w, &h);
    return {float(std::max(1, w)), float(std::max(1, h))};
}

// Focus and minimising go to the input state, where the game reads them to pause and mute.
// Scripted and timed runs must not pause because a desktop took the focus: they only let go.
void WindowGame::WindowEvent(unsigned char event) {
    if (automated_) {
        if (event == SDL_WINDOWEVENT_FOCUS_LOST) router_.ReleaseAll();
        return;
    }
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            router_.SetFocused(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            router_.SetFocused(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            router_.SetMinimised(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            router_.SetMinimised(false);
            break;
        default:
            break;
    }
}

// Keys that belong to the window, not the game.
bool WindowGame::WindowKey(int scancode, unsigned mod) {
    // Either Alt key counts. Enter without Alt falls through to the game.
    bool altEnter =
        (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT);
    if (scancode == SDL_SCANCODE_F11 || altEnter) {
        window_.ToggleFullscreen();
        return true;
    }
    if (scancode == SDL_SCANCODE_F1) {
        dev.showScene = !dev.showScene;
        return true;
    }
    if (scancode == SDL_SCANCODE_F3) {
        dev.showStats = !dev.showStats;
        return true;
    }
    return false;
}

void WindowGame::UpdateCapture() {
    // Look the rig up again only when the one we had is gone or switched off.
    if (!rig_ || !rig_->isActiveAndEnabled()) {
        // A missing rig is searched for on each call, but one that is merely switched off is kept
        // until the fifteenth call that finds it so, which spares a search through the world's
        // objects every frame.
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
    // The UI drops its pointers as capture begins, so a press started on a control is not left
    // hanging while the mouse steers the view.
    if (ui_ && capture) ui_->CancelPointers();
    // Automated runs keep the real mouse alone.
    if (!automated_) SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE);
}

}  // namespace vr::app
