#pragma once
// The running game inside its window: events in, fixed logic steps, one drawn frame at a time.
// The run modes (screenshot, bench, interactive) drive it; it owns none of the devices.
#include <functional>
#include <optional>
#include <string>

#include "app/options.h"
#include "app/script_player.h"
#include "app/window/ad_overlay.h"
#include "app/window/dev_overlay.h"
#include "app/window/ui_frame_memory.h"
#include "app/window/window_settings.h"
#include "platform/core/ref.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_router.h"

namespace vr {
class Renderer;
class World;
class UISystem;
}  // namespace vr

namespace vr::app {

class GlWindow;
class UiPainter;
class UiGlRenderer;

class WindowGame {
public:
    WindowGame(const Options& o, GlWindow& window, UiPainter& painter, UiGlRenderer& uiRenderer,
               Renderer* renderer, World& world, std::optional<ScriptPlayer> script);

    bool quit = false;
    DevOverlay dev;
    // Work that can wait until the first frame is on screen; run once, when events are next read.
    std::function<void()> afterFirstFrame;

    void HandleEvents();
    // Logic steps for this frame, with scripted input applied before each.
    void Steps(int count);
    // `phases` (may be null) receives the world and UI times, each finished on the GPU first.
    void Draw(double* phases = nullptr);
    bool Screenshot(const std::string& path);

private:
    Vec2 ScreenSize() const;
    void WindowEvent(unsigned char event);
    bool WindowKey(int scancode, unsigned mod);
    void UpdateCapture();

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
    WindowSettingsApplier windowSettings_;
    AdOverlay ads_;
    Ref<FirstPersonController> rig_;
    int sinceLookup_ = 0;
    bool drawn_ = false;
    bool keptBackBuffer_ = false;  // each frame starts from the last one (see kept_back_buffer.h)
    UiFrameMemory uiMemory_;
};

}  // namespace vr::app
