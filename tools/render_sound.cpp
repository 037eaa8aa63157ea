// Renders clips of a sounds file to WAV files, to listen to them and check their levels:
//   render_sound OUT_DIR [CLIP...]        (all clips when none is named)
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/audio/wav_file.h"

// Loads the default sounds file, builds each requested clip, writes it to OUT_DIR as the clip's
// name plus .wav, and prints its length and levels. Problems go to stderr and are counted while
// the loop carries on, so one bad clip does not stop the rest.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [CLIP...]\n", argv[0]);
        return 2;
    }
    vr::AudioClips clips;
    std::vector<std::string> errors;
    clips.LoadRecipes(vr::AudioSystem::DefaultSoundsFile(), errors);
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    // With only OUT_DIR given, argc is 2 and this range is empty, which selects all clips below.
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) names = clips.Names();
    // Recipe errors count too, so the exit status is 1 even when each requested clip gets written.
    int failures = static_cast<int>(errors.size());
    for (auto& n : names) {
        std::string error;
        auto clip = clips.Build(n, error) ? clips.Get(n) : nullptr;
        if (!clip) {
            std::fprintf(stderr, "%s: %s\n", n.c_str(), error.c_str());
            ++failures;
            continue;
        }
        const std::string path = std::string(argv[1]) + "/" + n + ".wav";
        if (!vr::WriteWav(*clip, path, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        std::printf("%-26s %6.3f s  peak %.3f  rms %.3f\n", n.c_str(), clip->length(),
                    vr::synth::Peak(clip->Samples()), vr::synth::Rms(clip->Samples()));
    }
    return failures ? 1 : 0;
}
