// Cost of posing walking figures: rigs of 21 joints, each Animator on a looping walk that cross-fades
// to a second walk every second (so about a quarter of the frames blend two clips).
//
//   build/bench_animator_update --benchmark_min_time=0.2
//
// Rigs/0 is the same headless frame with no figures, the baseline to subtract.
// us_per_frame is the wall time of one logic frame; us_per_rig = (frame - baseline) / rigs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace {

using namespace vr;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Joint paths below the rig's root, parents before children: a spine, two arms, two legs.
const std::vector<std::string>& JointPaths() {
    // Built on the first call and shared afterwards. The list holds 5 spine joints and 4 per limb
    // on two sides: 5 + 2 * 8 = 21.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> p{"Hips", "Hips/Spine", "Hips/Spine/Chest", "Hips/Spine/Chest/Neck",
                                   "Hips/Spine/Chest/Neck/Head"};
        for (const char* side : {"L", "R"}) {
            std::string arm = std::string("Hips/Spine/Chest/") + side + "Shoulder";
            // The += keeps lengthening the same string, so each joint hangs below the one before:
            // LShoulder, LShoulder/UpperArm, LShoulder/UpperArm/LowerArm and so on. The empty
            // first entry adds the shoulder itself.
            for (const char* bone : {"", "/UpperArm", "/LowerArm", "/Hand"}) p.push_back(arm += bone);
            std::string leg = std::string("Hips/") + side + "UpperLeg";
            for (const char* bone : {"", "/LowerLeg", "/Foot", "/Toe"}) p.push_back(leg += bone);
        }
        return p;
    }();
    return paths;
}

// A looping clip that swings every joint through five keys and bobs the hips.
std::string WalkClip(const std::string& name, float length, float swing) {
    Json tracks = Json::array();
    for (size_t j = 0; j < JointPaths().size(); ++j) {
        Json rotation = Json::array();
        for (int k = 0; k <= 4; ++k) {
            const float t = length * static_cast<float>(k) / 4.0f;
            // Even keys swing one way and odd keys the other, so the first and last key agree and
            // the loop closes without a jump. With a swing of 30 the hips go -30, 30, -30, 30,
            // -30. Each further joint swings 5% of the base more, up to double at index 20.
            const float a = swing * (k % 2 ? 1.0f : -1.0f) * (1.0f + 0.05f * static_cast<float>(j));
            rotation.push_back({t, a, 0.3f * a, 0});
        }
        Json track{{"path", JointPaths()[j]}, {"rotation", rotation}};
        // Index 0 is the hips. They rise from 1.0 to 1.05 at half length and return, so the
        // position loops cleanly as well.
        if (j == 0)
            track["position"] = Json::array({{0, 0, 1.0, 0}, {length / 2, 0, 1.05, 0}, {length, 0, 1.0, 0}});
        tracks.push_back(track);
    }
    return Json{{"name", name}, {"length", length}, {"loop", true}, {"tracks", tracks}}.dump();
}

// The clip names must match those given to WalkClip, and the state names those Pacer fades to.
constexpr const char* kController = R"({"name": "BenchWalker", "defaultState": "Walk",
  "states": [{"name": "Walk", "clip": "BenchWalk"}, {"name": "Stroll", "clip": "BenchStroll"}]})";

// Cross-fades between the two walks once a second.
class Pacer : public Component {
public:
    // Read in Start, so it has to be set before the component starts.
    float phase = 0;
    void Start() override {
        InvokeRepeating("Swap", phase, 1.0f, [this] {
            // The flag begins true to match the controller's default state, which makes the first
            // fade go to Stroll. A fade of 0.25 s in every second gives the quarter of blended
            // frames.
            walking_ = !walking_;
            GetComponent<Animator>()->CrossFade(walking_ ? "Walk" : "Stroll", 0.25f);
        });
    }

private:
    bool walking_ = true;
};

GameObject* BuildRig(World& world, int index) {
    GameObject* root = world.CreateObject("Walker");
    root->transform().SetPosition(Vec3(static_cast<float>(index), 0, 0));
    for (const std::string& path : JointPaths()) {
        const size_t slash = path.rfind('/');
        // Finding the parent by path works because JointPaths lists parents first. A path without
        // a slash hangs directly below the root.
        Transform* parent =
            slash == std::string::npos ? &root->transform() : root->transform().Find(path.substr(0, slash));
        // For "Hips" there is no slash, and npos + 1 wraps round to 0, so the whole path becomes
        // the name.
        GameObject* joint = world.CreateObject(path.substr(slash + 1), parent);
        joint->transform().localPosition = Vec3(0, 0.2f, 0);
    }
    auto* animator = root->AddComponent<Animator>();
    animator->controller = "BenchWalker";
    animator->applyRootMotion = false;
    // Phases lie 0.1 apart so that neighbouring rigs do not start their fades in the same frame,
    // which spreads the blending cost.
    root->AddComponent<Pacer>()->phase = 0.1f * static_cast<float>(index);
    return root;
}

void Rigs(benchmark::State& state) {
    Log::SetPrintLevel(LogLevel::Error);
    GameWorld world;
    AnimationLibrary& library = (world.GetSystem<AnimationSystem>() ? *world.GetSystem<AnimationSystem>()
                                                                    : *world.AddSystem<AnimationSystem>(""))
                                    .library();
    // The chain stops at the first text the library rejects, and the run is then skipped with the
    // library's first error. The clips go in before the controller that names them.
    if (!library.AddClipText(WalkClip("BenchWalk", 1.0f, 30.0f), "bench/BenchWalk.json") ||
        !library.AddClipText(WalkClip("BenchStroll", 1.6f, 18.0f), "bench/BenchStroll.json") ||
        !library.AddControllerText(kController, "bench/BenchWalker.json")) {
        state.SkipWithError(library.errors().empty() ? "content rejected" : library.errors().front().c_str());
        return;
    }
    const int rigs = static_cast<int>(state.range(0));
    std::vector<GameObject*> roots;
    for (int i = 0; i < rigs; ++i) roots.push_back(BuildRig(world, i));
    world.Advance(2.0);  // every pacer has swapped at least once

    // One joint's rotation is remembered to prove later that the figures were really being posed.
    Transform* probe = rigs > 0 ? roots[0]->transform().Find("Hips/Spine/Chest/LShoulder/UpperArm") : nullptr;
    const Quat probeBefore = probe ? probe->localRotation : Quat(1, 0, 0, 0);
    int64_t blendingFrames = 0;
    const int64_t framesBefore = world.time.frameCount;
    // Building the rigs and the warm-up stay outside the measured time.
    const auto start = Clock::now();
    for (auto _ : state) {
        world.Step();
        // Only the first rig is sampled, so the blending share describes that rig and not an
        // average over all.
        if (rigs > 0 && roots[0]->GetComponent<Animator>()->IsInTransition(0)) ++blendingFrames;
    }
    const double elapsedUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    // Frames are counted by the world's own counter, so the averages hold for however many steps
    // it took.
    const double frames = static_cast<double>(world.time.frameCount - framesBefore);

    // An unchanged pose would mean the timing measured idle rigs. Runs of 120 frames or fewer are
    // exempt, as they may be too short to judge by.
    if (probe && probe->localRotation == probeBefore && frames > 120)
        state.SkipWithError("the rig did not move");
    const double usPerFrame = elapsedUs / frames;
    // Static, so the value outlives this call and serves the later sizes in the same process. If a
    // filter leaves out Rigs/0, it stays 0 and us_per_rig contains the whole frame.
    static double baselineUs = 0;  // from Rigs/0, which runs first
    if (rigs == 0) baselineUs = usPerFrame;
    state.counters["us_per_frame"] = usPerFrame;
    // With a baseline of 50 us, a frame of 200 us for 10 rigs gives (200 - 50) / 10 = 15 us per
    // rig.
    if (rigs > 0) state.counters["us_per_rig"] = (usPerFrame - baselineUs) / rigs;
    state.counters["joints"] = static_cast<double>(rigs) * static_cast<double>(JointPaths().size());
    state.counters["blending_share"] = static_cast<double>(blendingFrames) / frames;
}
// The size 0 has to come first, since the other sizes subtract its result.
BENCHMARK(Rigs)->Arg(0)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
