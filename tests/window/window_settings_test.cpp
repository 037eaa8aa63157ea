// The player's window settings reaching a real (offscreen) SDL window.
#include "app/window/window_settings.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/world/game_world.h"
#include "game/settings/settings_system.h"

namespace vr::app {
namespace {

// Drives a WindowSettingsApplier by hand against a hidden 1000x600 window. A test stores a size in
// the world's settings through Choose, calls Update, then reads what SDL reports through Size.
// Each test builds its own applier, because the second constructor argument decides whether a size
// stored beforehand is applied on the first Update.
class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video here: " << SDL_GetError();
        window = SDL_CreateWindow("settings", 0, 0, 1000, 600, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!window) GTEST_SKIP() << "no window here: " << SDL_GetError();
    }
    // Also runs when SetUp skipped the test, so the window can still be null here.
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Point Size() const {
        SDL_Point p{0, 0};
        SDL_GetWindowSize(window, &p.x, &p.y);
        return p;
    }
    void Choose(int w, int h) {
        // Starts from the current values so that only the size changes.
        game::SettingsValues v = game::SettingsSystem::Of(world)->values();
        v.windowWidth = w;
        v.windowHeight = h;
        game::SettingsSystem::Of(world)->Set(v);
    }

    GameWorld world;
    SDL_Window* window = nullptr;
};

TEST_F(WindowSettingsTest, ANewSizeIsAppliedWhenThePlayerPicksIt) {
    WindowSettingsApplier applier(window, true);
    applier.Update(world);
    // Nothing chosen yet: the window keeps the size it was opened with.
    EXPECT_EQ(Size().x, 1000);
    Choose(1600, 900);
    applier.Update(world);
    EXPECT_EQ(Size().x, 1600);
    EXPECT_EQ(Size().y, 900);
}

TEST_F(WindowSettingsTest, AStoredSizeIsAppliedAtStartOnlyForAPlayersRun) {
    Choose(1280, 800);
    for (bool playersRun : {false, true}) {
        SCOPED_TRACE(playersRun ? "a player's run" : "a scripted run");
        // The round before left the window 1920 wide; each round must start from 1000 to show
        // whether the stored 1280 was applied.
        SDL_SetWindowSize(window, 1000, 600);
        WindowSettingsApplier applier(window, playersRun);
        applier.Update(world);
        EXPECT_EQ(Size().x, playersRun ? 1280 : 1000);
        // A later change reaches the window either way.
        Choose(1920, 1080);
        applier.Update(world);
        EXPECT_EQ(Size().x, 1920);
        // Puts the stored size back, so the next round's new applier finds 1280x800 and not
        // 1920x1080.
        Choose(1280, 800);
    }
}

TEST_F(WindowSettingsTest, AWindowTheWishDoesNotTouchKeepsItsSize) {
    WindowSettingsApplier applier(window, true);
    applier.Update(world);
    SDL_SetWindowSize(window, 1111, 666);  // the player dragged the corner
    game::SettingsValues v = game::SettingsSystem::Of(world)->values();
    // A real change to the settings that leaves width and height alone, so the update must not
    // undo the 1111.
    v.vsync = !v.vsync;
    game::SettingsSystem::Of(world)->Set(v);
    applier.Update(world);
    EXPECT_EQ(Size().x, 1111);
}

}  // namespace
}  // namespace vr::app
