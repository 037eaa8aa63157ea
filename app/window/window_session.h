#pragma once
// Everything a windowed run holds, opened in order and let go in reverse: the UI context and
// fonts, the window, the UI and world renderers, the game world with its first scene, the game.
#include <memory>
#include <optional>

#include "app/options.h"
#include "app/window/gl_window.h"
#include "app/window/ui_gl_renderer.h"
#include "app/window/ui_painter.h"
#include "app/window/window_game.h"
#include "app/world/game_world.h"
#include "platform/render/gl/renderer.h"

namespace vr::app {

class WindowSession {
public:
    WindowSession() = default;
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // 0 once everything is open; otherwise the exit code, with the reason already printed:
    // 1 when the window or the first scene fails, 2 for a bad --script.
    int Open(const Options& options);
    // Saves what must outlive the run; the session stays usable.
    void Flush();

    GlWindow& window() { return window_; }
    GameWorld& world() { return *world_; }
    WindowGame& game() { return *game_; }
    Renderer* renderer() { return renderer_.get(); }

private:
    struct ImGuiContextGuard {
        ~ImGuiContextGuard();
    };
    // Lives inside the window's lifetime: the SDL backend lets go of its cursors before SDL video stops.
    struct ImGuiBackend {
        bool sdl = false;
        ~ImGuiBackend();
    };

    ImGuiContextGuard imguiContext_;
    UiPainter painter_;
    GlWindow window_;
    ImGuiBackend imguiBackend_;
    UiGlRenderer uiRenderer_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<GameWorld> world_;
    std::optional<WindowGame> game_;
};

}  // namespace vr::app
