#pragma once
// Carries the player's window settings (fullscreen, size, vsync) over to the open window: the game
// only stores what the player wants; this applies it whenever the wish changes.
#include <optional>

struct SDL_Window;

namespace vr {
class World;
}

namespace vr::app {

struct WindowWish {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool operator==(const WindowWish&) const = default;
};

// The world's stored wish; nullopt in a world without settings.
std::optional<WindowWish> StoredWindowWish(const World& world);
// True once the player has set any of the window settings (the defaults alone are no wish).
bool PlayerChoseWindow();

class WindowSettingsApplier {
public:
    // `applyAtStart`: the first wish seen is applied too when the player ever made one (a player's
    // run); otherwise the window keeps what the command line gave it until the player changes a
    // setting (scripted and timed runs).
    WindowSettingsApplier(SDL_Window* window, bool applyAtStart)
        : window_(window), applyAtStart_(applyAtStart) {}

    // Once a frame.
    void Update(const World& world);

private:
    void Apply(const WindowWish& wish, const WindowWish* before);
    SDL_Window* window_;
    bool applyAtStart_;
    std::optional<WindowWish> seen_;
};

}  // namespace vr::app
