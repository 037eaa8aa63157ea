/*
 * Compares the window settings stored in the world with those seen last and passes differences on
 * to SDL. The first look only records them, unless this is a player's run and a window setting was
 * ever saved. Later looks hand Apply both the old and the new wish, so it can leave alone what did
 * not change.
 */
#include "app/window/window_settings.h"

#include <SDL2/SDL.h>

#include "game/settings/settings_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"

namespace vr::app {

std::optional<WindowWish> StoredWindowWish(const World& world) {
    const game::SettingsSystem* settings = game::SettingsSystem::Of(world);
    if (!settings) return std::nullopt;
    const game::SettingsValues& v = settings->values();
    return WindowWish{v.fullscreen, v.windowWidth, v.windowHeight, v.vsync};
}

bool PlayerChoseWindow() {
    // A saved key counts even if its value equals the default. A name without a settings field is
    // passed over.
    for (const char* name : {"Fullscreen", "WindowWidth", "WindowHeight", "Vsync"})
        if (const game::SettingField* f = game::FindSettingField(name); f && PlayerPrefs::HasKey(f->key))
            return true;
    return false;
}

void WindowSettingsApplier::Update(const World& world) {
    std::optional<WindowWish> wish = StoredWindowWish(world);
    if (!wish || !window_) return;
    if (!seen_) {
        seen_ = wish;
        if (applyAtStart_ && PlayerChoseWindow()) Apply(*wish, nullptr);
        return;
    }
    if (*wish == *seen_) return;
    const WindowWish before = *seen_;
    // Recorded before applying, so a change SDL refuses is tried once and not again every frame.
    seen_ = wish;
    Apply(*wish, &before);
}

// Only what changed is touched: resizing a window the player has dragged would undo their drag.
void WindowSettingsApplier::Apply(const WindowWish& wish, const WindowWish* before) {
    // The desktop fullscreen flag includes the bit of ordinary fullscreen, so this test is true
    // for both kinds.
    const bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (wish.fullscreen != isFullscreen &&
        SDL_SetWindowFullscreen(window_, wish.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("Window: could not switch fullscreen {0} ({1})", wish.fullscreen ? "on" : "off",
                     std::string(SDL_GetError()));
    // Leaving fullscreen counts as a size change, because a size chosen during fullscreen was
    // skipped below. Going from 1280x720 to 1600x900 in fullscreen takes effect on the way out.
    const bool sizeChanged = !before || before->width != wish.width || before->height != wish.height ||
                             (before->fullscreen && !wish.fullscreen);
    if (!wish.fullscreen && sizeChanged) {
        SDL_SetWindowSize(window_, wish.width, wish.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    if ((!before || before->vsync != wish.vsync) && SDL_GL_SetSwapInterval(wish.vsync ? 1 : 0) != 0)
        Log::Info("Swap interval {0} not available here ({1})", wish.vsync ? 1 : 0,
                  std::string(SDL_GetError()));
}

}  // namespace vr::app
