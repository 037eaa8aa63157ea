/*
 * Steps the game until the target time or a quit, then draws and saves whichever frame it reached.
 */
#include "app/window/run_modes.h"
#include "app/window/window_session.h"

namespace vr::app {

int RunScreenshot(WindowSession& session, const Options& options) {
    WindowGame& game = session.game();
    const World& world = session.world();
    const double at = *options.at;
    // Half a step absorbs rounding: at 0.02 per step, 0.9999 already counts as 1.
    while (!game.quit && world.time.time + 0.5 * world.time.frameStep < at) {
        game.HandleEvents();
        game.Steps(1);
    }
    game.Draw();
    int code = game.Screenshot(options.screenshot) ? 0 : 1;
    session.window().Swap();
    return code;
}

}  // namespace vr::app
