/*
 * Runs the game in its window until it asks to quit, then prints the frames and game time. Each
 * pass handles events, turns the wall time since the last pass into logic steps, draws once and
 * swaps; time left over from the steps is carried to the next pass. While swaps do not wait for
 * the display, a limiter sleeps before the swap.
 */
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/frame_clock.h"
#include "app/window/frame_limiter.h"
#include "app/window/run_modes.h"
#include "app/window/window_session.h"
#include "platform/core/log.h"

namespace vr::app {

int RunInteractive(WindowSession& session, const Options&, std::ostream& out) {
    using Clock = std::chrono::steady_clock;
    WindowGame& game = session.game();
    const World& world = session.world();
    GlWindow& window = session.window();
    const Clock::time_point origin = Clock::now();
    auto seconds = [origin] { return std::chrono::duration<double>(Clock::now() - origin).count(); };

    std::optional<FrameLimiter> limiter;
    double accumulator = 0;
    double last = seconds();
    while (!game.quit) {
        double now = seconds();
        double elapsed = now - last;
        // Measured from pass to pass, so time spent sleeping or in the swap is made up in logic
        // steps.
        last = now;
        game.HandleEvents();
        FrameDrain drain = DrainFrames(accumulator, elapsed, world.time.frameStep);
        accumulator = drain.remainder;
        game.Steps(drain.steps);
        game.dev.RecordFrame(elapsed * 1000.0, drain.steps);
        game.Draw();
        // The swap interval can change during the run (settings, fullscreen): ask every frame.
        if (window.vsyncActive()) {
            // Should vsync go away again, a new limiter starts a fresh beat at the refresh rate of
            // that moment.
            limiter.reset();
        } else {
            if (!limiter) {
                limiter.emplace(window.RefreshRate());
                Log::Info("No vsync: frames paced at {0} Hz", 1.0 / limiter->period());
            }
            // The clock is read again because the steps and the drawing have used up time since
            // the pass began.
            if (double wait = limiter->Wait(seconds()); wait > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
        window.Swap();
    }
    char line[96];
    std::snprintf(line, sizeof line, "ran %lld frames, %.2f s of game time",
                  static_cast<long long>(world.time.frameCount), world.time.time);
    out << line << "\n";
    return 0;
}

}  // namespace vr::app
