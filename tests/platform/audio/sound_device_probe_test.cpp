// Whether start-up asks the system for a sound device or goes straight to the silent driver.
#include "platform/audio/sound_device_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vr {
namespace {

namespace fs = std::filesystem;

class SoundDeviceProbeTest : public ::testing::Test {
public:  // the case table's builders reach in
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vr_probe_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Both folders exist but are empty: the baseline is a system with the places to look and
        // nothing in them.
        fs::create_directories(root / "run");
        fs::create_directories(root / "snd");
    }
    void TearDown() override { fs::remove_all(root); }
    // Makes missing parent folders first. The result is an ordinary empty file, even where a
    // socket or device node is meant, so the probe must go by the path and not by the kind of
    // file.
    void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "";
    }
    // Signs that point at the empty folders, with the other fields left at their defaults. A test
    // adds just the sign it is about.
    SoundDeviceSigns Bare() {
        SoundDeviceSigns s;
        s.runtimeDir = (root / "run").string();
        s.devSnd = (root / "snd").string();
        return s;
    }
    fs::path root;
};

TEST_F(SoundDeviceProbeTest, NothingThereMeansNoDevice) {
    EXPECT_FALSE(SoundDeviceLikely(Bare()));
    // Only the sequencer and timer nodes: no card to play on.
    Touch(root / "snd" / "seq");
    Touch(root / "snd" / "timer");
    EXPECT_FALSE(SoundDeviceLikely(Bare()));
    // A device folder that doesn't exist and an empty runtime path must also read as no device.
    SoundDeviceSigns missing = Bare();
    missing.devSnd = (root / "absent").string();
    missing.runtimeDir.clear();
    EXPECT_FALSE(SoundDeviceLikely(missing));
}

// Each case adds one sign to a bare system, and that alone must turn the answer to true.
TEST_F(SoundDeviceProbeTest, AnyOneSignIsEnough) {
    struct Case {
        const char* what;
        void (*make)(SoundDeviceProbeTest&, SoundDeviceSigns&);
    } cases[] = {
        {"a card's playback node",
         [](SoundDeviceProbeTest& t, SoundDeviceSigns&) { t.Touch(t.root / "snd" / "pcmC0D0p"); }},
        {"a card's control node",
         [](SoundDeviceProbeTest& t, SoundDeviceSigns&) { t.Touch(t.root / "snd" / "controlC0"); }},
        {"a PulseAudio socket",
         [](SoundDeviceProbeTest& t, SoundDeviceSigns&) { t.Touch(t.root / "run" / "pulse" / "native"); }},
        {"a PipeWire socket",
         [](SoundDeviceProbeTest& t, SoundDeviceSigns&) { t.Touch(t.root / "run" / "pipewire-0"); }},
        {"a named PulseAudio server",
         [](SoundDeviceProbeTest&, SoundDeviceSigns& s) { s.pulseServer = "tcp:box:4713"; }},
        {"a driver the player asked for",
         [](SoundDeviceProbeTest&, SoundDeviceSigns& s) { s.sdlAudioDriver = "alsa"; }},
    };
    for (const Case& c : cases) {
        // Without this clean-up the first case's playback node would stay and make the later cases
        // pass whatever their own sign did.
        fs::remove_all(root / "run");
        fs::remove_all(root / "snd");
        fs::create_directories(root / "run");
        fs::create_directories(root / "snd");
        SoundDeviceSigns s = Bare();
        c.make(*this, s);
        EXPECT_TRUE(SoundDeviceLikely(s)) << c.what;
    }
}

}  // namespace
}  // namespace vr
