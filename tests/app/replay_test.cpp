// The game is deterministic: the same seed and the same frames give the same world, bit for bit
// at the precision that matters (1e-4). Runs the gameplay scene headless for a minute of game time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/scene/scene_manager.h"

namespace vr {
namespace {

constexpr double kRunSeconds = 60.0;

// Counts in steps of 1e-4, so 1.0002 becomes 10002 and 1.000001 becomes 10000. Going through an
// integer also makes 0.0 and -0.0 print alike. Two nearly equal values can still land on different
// steps if they lie on either side of a half step.
long long Rounded(float v) {
    return std::llround(static_cast<double>(v) * 1e4);
}

// One line per object, depth first from the roots: path, active flag, world position and rotation.
void Describe(const Transform& t, const std::string& parentPath, std::vector<std::string>& out) {
    const GameObject& go = *t.gameObject();
    // Siblings with the same name get the same path; only their order in the list tells them
    // apart.
    const std::string path = parentPath.empty() ? go.name : parentPath + "/" + go.name;
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    std::string line = path + (go.activeSelf() ? " on" : " off");
    // Position and rotation are in world space, so moving a parent changes its children's lines as
    // well. A quaternion and its negative are the same turn but print differently.
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) line += " " + std::to_string(Rounded(v));
    out.push_back(std::move(line));
    for (const Transform* child : t.children()) Describe(*child, path, out);
}

std::vector<std::string> DescribeWorld(const World& world) {
    std::vector<std::string> lines;
    for (GameObject* root : world.Roots()) Describe(root->transform(), "", lines);
    return lines;
}

// Multiplication wraps modulo 2 to the power 64, which is well defined for unsigned integers. The
// order of the lines matters, so a changed order of roots or children changes the result.
uint64_t Fnv1a(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        // Read as unsigned char so that bytes above 127 are not sign-extended before the XOR,
        // which would make the hash depend on whether plain char is signed.
        for (unsigned char c : line) h = (h ^ c) * 1099511628211ull;
        // Mixing in the line end keeps the lines "ab", "c" apart from "a", "bc".
        h = (h ^ '\n') * 1099511628211ull;
    }
    return h;
}

// The full description is kept next to its hash, so that a mismatch can be traced to a line.
struct Playthrough {
    bool loaded = false;
    std::string loadErrors;
    double gameTime = 0;
    std::vector<std::string> errors;  // error lines logged during the run
    std::vector<std::string> state;
    uint64_t hash = 0;
};

Playthrough PlayGameplay(uint64_t seed) {
    // The records are shared by the process, so those of an earlier run are dropped first. This
    // happens before the load, so errors logged while loading are collected below too.
    Log::Clear();
    Playthrough run;
    GameWorld world(WorldOptions{.seed = seed, .dataDir = ""});
    LoadResult load = SceneManager::Of(world)->LoadSceneNow("Gameplay");
    run.loaded = load.ok();
    run.loadErrors = load.message();
    if (!run.loaded) return run;
    world.Advance(kRunSeconds);
    run.gameTime = world.time.unscaledTime;
    run.state = DescribeWorld(world);
    run.hash = Fnv1a(run.state);
    for (const LogRecord& r : Log::Records())
        if (r.level == LogLevel::Error) run.errors.push_back(r.text);
    return run;
}

// The first line where two runs part ways, to say what diverged.
std::string FirstDifference(const Playthrough& a, const Playthrough& b) {
    for (size_t i = 0; i < a.state.size() && i < b.state.size(); ++i)
        if (a.state[i] != b.state[i]) return "first run: " + a.state[i] + "\nsecond run: " + b.state[i];
    // Reached when the shorter list matches the start of the longer one.
    return "object counts differ: " + std::to_string(a.state.size()) + " vs " +
           std::to_string(b.state.size());
}

// A fatal check returns only from this function, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop their own test as well.
void ExpectPlayedAMinute(const Playthrough& run) {
    ASSERT_TRUE(run.loaded) << run.loadErrors;
    EXPECT_NEAR(run.gameTime, kRunSeconds, 1e-6);
    EXPECT_FALSE(run.state.empty());
}

// The check can only catch a divergence that the world's description shows.
TEST(Replay, DescriptionSeesMovesTurnsFlagsAndNamesButNotNoise) {
    World world;
    GameObject* door = world.CreateObject("Door");
    GameObject* leaf = world.CreateObject("Leaf", &door->transform());
    leaf->transform().SetPosition({1, 2, 3});
    const uint64_t before = Fnv1a(DescribeWorld(world));

    const struct {
        const char* change;
        std::function<void()> apply, undo;
        bool shows;
    } cases[] = {
        {"move 2e-4",
         [&] {
             leaf->transform().SetPosition({1.0002f, 2, 3});
         },
         [&] {
             leaf->transform().SetPosition({1, 2, 3});
         },
         true},
        {"move 1e-6",
         [&] {
             leaf->transform().SetPosition({1.000001f, 2, 3});
         },
         [&] {
             leaf->transform().SetPosition({1, 2, 3});
         },
         false},
        {"turn the parent", [&] { door->transform().SetRotation(Euler(0, 1, 0)); },
         [&] { door->transform().SetRotation(Quat(1, 0, 0, 0)); }, true},
        {"deactivate", [&] { leaf->SetActive(false); }, [&] { leaf->SetActive(true); }, true},
        {"rename", [&] { leaf->name = "Leaf2"; }, [&] { leaf->name = "Leaf"; }, true},
    };
    // Undoing must bring back the starting hash, which proves that the next row begins from the
    // same world and that its result is due to its own change.
    for (const auto& c : cases) {
        c.apply();
        EXPECT_EQ(Fnv1a(DescribeWorld(world)) != before, c.shows) << c.change;
        c.undo();
        EXPECT_EQ(Fnv1a(DescribeWorld(world)), before) << "after undoing " << c.change;
    }
}

TEST(Replay, SameSeedGivesTheSameWorldAfterAMinuteOfGameplay) {
    const Playthrough first = PlayGameplay(7);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAMinute(first));
    // Runs in the same process after the first world is gone, so anything the first run left
    // behind in shared state could show up as a difference too.
    const Playthrough second = PlayGameplay(7);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAMinute(second));
    EXPECT_EQ(first.hash, second.hash) << FirstDifference(first, second);
}

TEST(Replay, AnotherSeedStillPlaysThroughWithoutErrors) {
    const Playthrough run = PlayGameplay(424242);
    ASSERT_NO_FATAL_FAILURE(ExpectPlayedAMinute(run));
    // The streamed text is evaluated only on failure, when the list has an entry, so front() is
    // never called on an empty vector.
    EXPECT_TRUE(run.errors.empty()) << "first error: " << run.errors.front();
}

}  // namespace
}  // namespace vr
