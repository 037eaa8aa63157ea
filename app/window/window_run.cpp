#include "app/window/window_run.h"

#include "app/window/run_modes.h"
#include "app/window/window_session.h"

namespace vr::app {

int RunWindowed(const Options& options, std::ostream& out) {
    WindowSession session;
    if (int failed = session.Open(options)) return failed;
    int code = 0;
    if (!options.screenshot.empty())
        code = RunScreenshot(session, options);
    else if (options.benchFrames > 0)
        code = RunBench(session, options, out);
    else
        code = RunInteractive(session, options, out);
    session.Flush();
    return code;
}

}  // namespace vr::app
