// Content nobody would write on purpose, as a damaged or hand-edited file might hold: each gives a
// clear error naming its file, never a crash or a misleading message.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/scene/fixture.h"

namespace vr::scenetest {
namespace {

using ::testing::HasSubstr;

// A chain of `depth` objects, each the only child of the one before.
std::string Chain(int depth) {
    std::string open, close;
    // One wrapper fewer than depth, because the leaf is a level too: depth 3 gives two objects N
    // around Leaf.
    for (int i = 0; i < depth - 1; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"name": "Deep", "objects": [)" + open + R"({"name": "Leaf"})" + close + "]}";
}

TEST_F(SceneTest, NestingIsAllowedUpToTheLimitAndRefusedBeyondIt) {
    LoadResult fits = Load(Chain(256));
    ASSERT_TRUE(fits.ok()) << fits.message().substr(0, 300);
    EXPECT_NE(world.Find("N/N/N/N"), nullptr);

    // 257 is the first depth refused, one past the limit; 20000 shows that far deeper input gets
    // the same single error instead of exhausting the stack.
    for (int depth : {257, 20000}) {
        SCOPED_TRACE(depth);
        LoadResult r = Load(Chain(depth));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.errors.size(), 1u);
        EXPECT_THAT(r.message(), HasSubstr("test.json: object \"N/N/N"));
        EXPECT_THAT(r.message(), HasSubstr("nested more than 256 levels deep"));
        // Uncut, the path at depth 20000 would run to tens of thousands of characters.
        EXPECT_LT(r.message().size(), 400u) << "the path is cut short";
        // Empty although the 256-level scene loaded just before: its objects do not outlive the
        // next load, even one that fails.
        EXPECT_TRUE(world.Roots().empty());
    }
}

TEST_F(SceneTest, NestingThroughTemplatesCountsToo) {
    // Each template places the next: no loop, just too deep.
    for (int i = 0; i < 300; ++i) {
        // T0 places T1 and so on up to T299, which has no children. That makes 300 levels,
        // although no single file nests more than two.
        const std::string next =
            i + 1 < 300 ? R"(, "children": [{"template": "T)" + std::to_string(i + 1) + "\"}]" : "";
        // T0 names T1 before T1 has been added, so adding a template must not look up the ones it
        // places.
        scenes->library().AddTemplate(
            "T" + std::to_string(i),
            R"({"name": "T)" + std::to_string(i) + R"(", "root": {"name": "R")" + next + "}}");
    }
    LoadResult r = Load(R"({"name": "S", "objects": [{"template": "T0"}]})");
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.message(), HasSubstr("nested more than 256 levels deep"));
    EXPECT_THAT(r.message(), HasSubstr("templates/T"));
}

TEST_F(SceneTest, ATemplateHoldingANumberNoDoubleHoldsFailsToSpawnWithoutThrowing) {
    scenes->library().AddTemplate(
        "Guest", "{\"name\": \"Guest\",\n \"root\": {\"name\": \"G\", \"scale\": [1e400, 1, 1]}}");
    LoadResult r = scenes->TryInstantiate("Guest", Vec3{0, 0, 0}, Quat{1, 0, 0, 0});
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.message(), HasSubstr("templates/Guest.json: malformed JSON at line 2"));
    EXPECT_THAT(r.message(), HasSubstr("1e400"));
    EXPECT_TRUE(world.Roots().empty());
}

// A content folder on disk whose scenes.json was cut short.
class DamagedBuildOrder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() / ("vr-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "scenes");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(root_ / "scenes" / "scenes.json")
            << "{\"scenes\": [\n  \"Boot\",\n  \"Menu\",\n  \"Pla";
        // Play.json is whole, so the damaged list is the one thing that can fail the load.
        std::ofstream(root_ / "scenes" / "Play.json") << R"({"name": "Play", "objects": []})";
        Log::Clear();
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(DamagedBuildOrder, LoadingByIndexReportsTheJsonErrorOfTheList) {
    World world;
    auto* scenes = world.AddSystem<SceneManager>(&world, root_.string());
    LoadResult r = scenes->LoadSceneNow(2);
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.message(), HasSubstr("scenes/scenes.json: malformed JSON at line 4"));
    EXPECT_THAT(r.message(), ::testing::Not(HasSubstr("not in the build order")));
}

}  // namespace
}  // namespace vr::scenetest
