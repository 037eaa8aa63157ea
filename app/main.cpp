// velvetrope: the game's executable.
#include <exception>
#include <iostream>

#include "app/options.h"
#include "app/run.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    using namespace vr::app;
    ParseResult parsed = ParseOptions(argc, argv);
    if (!parsed.ok()) {
        std::cerr << parsed.error << "\n";
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (options.version) {
        std::cout << "velvetrope " << VR_VERSION << "\n";
        return 0;
    }
    vr::Log::SetPrintLevel(options.logLevel);

    // The windowed game goes here once app/window exists; until then every run is headless.
    if (!options.headless) std::cerr << "velvetrope: no window in this build yet; running headless\n";

    try {
        return RunHeadless(options, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "velvetrope: " << e.what() << "\n";
        return 1;
    }
}
