// Scene changes by build index and name, at the end of the frame.
#include <gmock/gmock.h>

#include "tests/platform/scene/fixture.h"

namespace vr::scenetest {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Menu's Everything names Keeper as its lamp, an object that only Boot defines. That reference can
// resolve only if Keeper is carried over from Boot and is still findable while Menu is being
// built. The build order fixes the indices used below: Boot is 0, Menu 1, Play 2.
class SceneManagerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scenes->SetBuildOrder({"Boot", "Menu", "Play"});
        scenes->library().AddScene("Boot", R"({"name": "Boot", "objects": [
            {"name": "Old", "components": [{"type": "Lamp"}]},
            {"name": "Keeper", "dontDestroyOnLoad": true, "components": [{"type": "Lamp"}]}]})");
        scenes->library().AddScene("Menu", R"({"name": "Menu", "objects": [
            {"name": "New", "components": [{"type": "Everything", "lamp": "Keeper"}]}]})");
        scenes->library().AddScene("Play", R"({"name": "Play", "objects": [{"name": "Field"}]})");
    }
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneOnceTheFrameIsOver) {
    // This form loads at once, so the objects can be looked up without stepping the world first.
    ASSERT_TRUE(scenes->LoadSceneNow(0).ok());
    Ref<GameObject> old = world.Find("Old");
    Ref<GameObject> keeper = world.Find("Keeper");
    ASSERT_TRUE(old && keeper);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 0);

    ASSERT_TRUE(scenes->LoadScene("Menu"));
    // Nothing changes during the frame that asked.
    EXPECT_TRUE(old);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 0);
    EXPECT_EQ(world.Find("New"), nullptr);

    world.Step();
    // The Ref taken before the change turns false once its object is destroyed, so it can be
    // tested here where a raw pointer would dangle.
    EXPECT_FALSE(old);
    EXPECT_THAT(Journal(), Contains("OnDestroy Lamp Old"));
    EXPECT_THAT(Journal(), Not(Contains("OnDestroy Lamp Keeper")));
    EXPECT_TRUE(keeper);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_EQ(scenes->ActiveSceneName(), "Menu");
    // The new scene may reference what the old one kept.
    auto* fresh = Get<Everything>("New");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->lamp.Get(), keeper->GetComponent<Lamp>());
}

TEST_F(SceneManagerTest, ByIndexAndTheLastRequestOfAFrameWins) {
    // Both requests are accepted, but the second replaces the first: Menu is skipped altogether,
    // which is why its object New never shows up after the step.
    ASSERT_TRUE(scenes->LoadScene(1));
    ASSERT_TRUE(scenes->LoadScene(2));
    world.Step();
    EXPECT_EQ(scenes->ActiveSceneName(), "Play");
    EXPECT_TRUE(world.Find("Field"));
    EXPECT_EQ(world.Find("New"), nullptr);
}

TEST_F(SceneManagerTest, UnknownScenesAreRefusedWithALogLine) {
    // Index 7 lies outside 0 to 2 and Credits is not in the build order. A refused request leaves
    // nothing pending, so after the step the index is still -1, the value for no scene loaded.
    EXPECT_FALSE(scenes->LoadScene(7));
    EXPECT_FALSE(scenes->LoadScene("Credits"));
    EXPECT_TRUE(LoggedError("Credits"));
    world.Step();
    EXPECT_EQ(scenes->ActiveSceneIndex(), -1);
}

TEST_F(SceneManagerTest, BuildOrderLookUps) {
    EXPECT_EQ(scenes->SceneCount(), 3);
    EXPECT_EQ(scenes->IndexOf("Play"), 2);
    EXPECT_EQ(scenes->IndexOf("Nope"), -1);
    EXPECT_EQ(scenes->NameOf(1), "Menu");
    // Index 3 is one past the last scene, and the answer is an empty name rather than a failure.
    EXPECT_EQ(scenes->NameOf(3), "");
}

TEST_F(SceneManagerTest, TheWorldReachesItsSceneManager) {
    EXPECT_EQ(SceneManager::Of(world), scenes);
}

TEST(ContentRoot, FollowsTheEnvironment) {
    const char* before = std::getenv("VR_CONTENT_DIR");
    // The text is copied because setenv and unsetenv may invalidate the pointer from getenv.
    // Afterwards the pointer serves only as a null test: a variable that was unset at the start
    // stays unset.
    std::string saved = before ? before : "";
    setenv("VR_CONTENT_DIR", "/tmp/somewhere", 1);
    EXPECT_EQ(ContentRoot(), "/tmp/somewhere");
    unsetenv("VR_CONTENT_DIR");
    EXPECT_EQ(ContentRoot(), std::string(VR_SOURCE_DIR) + "/content");
    if (before) setenv("VR_CONTENT_DIR", saved.c_str(), 1);
}

}  // namespace
}  // namespace vr::scenetest
