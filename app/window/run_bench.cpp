#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/window/bench_report.h"
#include "app/window/run_modes.h"
#include "app/window/window_session.h"
#include "platform/core/log.h"

namespace vr::app {
namespace {

using Clock = std::chrono::steady_clock;
// Taken during static initialisation, the closest this process gets to its own start.
const Clock::time_point g_processStart = Clock::now();

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int RunBench(WindowSession& session, const Options& options, std::ostream& out) {
    WindowGame& game = session.game();
    const World& world = session.world();
    GlWindow& window = session.window();
    double firstFrame = -1;
    if (options.benchAt) {
        // The first frame is still drawn and shown, as a player would get it; the way to the
        // moment asked for is not drawn.
        game.HandleEvents();
        game.Draw();
        window.Swap();
        firstFrame = MsBetween(g_processStart, Clock::now());
        while (!game.quit && world.time.time + 0.5 * world.time.frameStep < *options.benchAt) {
            game.HandleEvents();
            game.Steps(1);
        }
    }
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(options.benchFrames));
    // logic, world, ui, present: summed over the frames, world and UI only with --bench-phases.
    double phases[4] = {0, 0, 0, 0};
    int partialFrames = 0;  // drawn only where the picture changed
    double redrawn = 0;     // share of the screen those frames drew
    for (int i = 0; i < options.benchFrames && !game.quit; ++i) {
        auto start = Clock::now();
        game.HandleEvents();
        game.Steps(1);
        auto stepped = Clock::now();
        game.Draw(options.benchPhases ? &phases[1] : nullptr);
        auto drawn = Clock::now();
        if (const Renderer* r = session.renderer(); r && r->stats().damageRects > 0) {
            ++partialFrames;
            redrawn += r->stats().redrawnShare;
        }
        window.Swap();
        auto presented = Clock::now();
        frames.push_back(MsBetween(start, presented));
        phases[0] += MsBetween(start, stepped);
        phases[3] += MsBetween(drawn, presented);
        if (firstFrame < 0) firstFrame = MsBetween(g_processStart, presented);
    }
    // The last timed frame as it stands in the back buffer, to compare with a screenshot taken at
    // the same game time: frames drawn over a kept picture must end up the same.
    if (const char* shot = std::getenv("VR_BENCH_SHOT"); shot && *shot) game.Screenshot(shot);
    out << FramesLine(frames.size(), Summarise(frames), firstFrame < 0 ? 0 : firstFrame) << "\n";
    if (options.benchPhases && !frames.empty()) {
        out << PhasesLine(phases, frames.size()) << "\n";
        out << "partial_frames=" << partialFrames
            << " redrawn_share=" << (partialFrames ? redrawn / partialFrames : 0.0) << "\n";
    }
    if (const Renderer* r = session.renderer()) {
        const RenderStats& st = r->stats();
        Log::Info("Last frame: {0} draw calls, {1} instances, {2} triangles, sky {3}", st.drawCalls,
                  st.instances, st.triangles, st.skyDrawn ? "drawn" : "hidden");
    }
    return 0;
}

}  // namespace vr::app
