#include "app/window/window_run.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include "app/window/run_modes.h"
#include "app/window/window_session.h"

namespace vr::app {

namespace {

// Before any thread starts. One heap for every thread: the fonts, world and sounds made on
// start-up workers would otherwise each keep an arena of their own, resident for the whole run,
// where the main thread cannot reuse what they freed.
void KeepTheHeapCompact() {
#if defined(M_ARENA_MAX)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace

int RunWindowed(const Options& options, std::ostream& out) {
    KeepTheHeapCompact();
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
