// velvetrope: the game's executable.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>

#include "app/log_file.h"
#include "app/options.h"
#include "app/run.h"
#include "app/window/window_run.h"
#include "platform/audio/audio_clips.h"
#include "platform/core/log.h"
#include "platform/prefs/data_dir_lock.h"
#include "platform/prefs/prefs_store.h"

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
    // Before the window or the world exist, so the file holds the whole run.
    StartLogFile(DefaultLogFilePath());

    // One game per data folder for the whole run; a second copy would save over the first's progress.
    vr::DataDirLock dataLock;
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? vr::DefaultDataDir() : std::filesystem::path(options.dataDir);
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
    if (!dataDir.empty() && std::filesystem::is_directory(dataDir, ec)) {
        std::string error;
        if (!dataLock.Acquire(dataDir, error)) {
            std::cerr << "velvetrope: " << error << "\n";
            return 1;
        }
    }

    // Long sounds rendered by an earlier run of this build are read back instead of synthesised
    // again: at start-up they compete with opening the window for the cores.
    const char* home = std::getenv("HOME");
    vr::AudioClips::UseDiskCache(
        vr::ClipDiskCache(vr::ClipDiskCache::DefaultFolder(std::getenv("XDG_CACHE_HOME"), home)));

    try {
        if (!options.headless) return RunWindowed(options, std::cout);
        return RunHeadless(options, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "velvetrope: " << e.what() << "\n";
        return 1;
    }
}
