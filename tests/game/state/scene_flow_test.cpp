// Scene flow around the gameplay scene: the start-up hop to the menu, the placeholder menu's
// buttons, the backstage way back, and the one-shot load shortcuts.
#include <gtest/gtest.h>

#include "game/state/startup_loader.h"
#include "game/state/test.h"
#include "platform/ui/button.h"
#include "tests/game/state/gameplay_scene.h"

namespace vr::game {
namespace {

// Inside a fixture "Test" names gtest's base class.
using Shortcuts = vr::game::Test;

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiComponents();
        RegisterAudioComponents();
        RegisterAnimationComponents();
        Log::Clear();
        Network::SetOverride(true);
        scenes = SceneManager::Of(world);
    }
    void TearDown() override { Network::SetOverride(std::nullopt); }
    void Open(const std::string& name) {
        LoadResult loaded = scenes->LoadSceneNow(name);
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        world.Step();
    }
    std::string Active() const { return scenes->ActiveSceneName(); }

    HeadlessWorld world;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneFlowTest, StartUpOpensTheMainMenuAfterAMoment) {
    Open("StartUp");
    EXPECT_EQ(scenes->ActiveSceneIndex(), 0);
    world.Advance(0.9);
    EXPECT_EQ(Active(), "StartUp");
    world.Advance(0.2);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(SceneFlowTest, TheMenusPlayButtonOpensTheGameplayScene) {
    Open("MainMenu");
    GameObject* play = world.Find("MenuCanvas/PlayButton");
    ASSERT_TRUE(play);
    ASSERT_TRUE(play->GetComponent<Button>()->Press());
    world.Step();
    EXPECT_EQ(scenes->ActiveSceneIndex(), 2);
    EXPECT_TRUE(GameplayManager::instance);
}

TEST_F(SceneFlowTest, BackstageWaitsForItsBackButton) {
    Open("Backstage");
    world.Advance(3);
    EXPECT_EQ(Active(), "Backstage");
    ASSERT_TRUE(world.Find("BackstageMenu/BackButton")->GetComponent<Button>()->Press());
    world.Step();
    EXPECT_EQ(Active(), "MainMenu");
}

TEST_F(SceneFlowTest, TestLoadsAtMostOneSceneWhicheverOperationComesFirst) {
    struct Case {
        void (Shortcuts::*first)();
        void (Shortcuts::*second)();
        const char* scene;
        const char* line;
    };
    const Case cases[] = {
        {&Shortcuts::LoadGamePlay, &Shortcuts::LoadMainMenu, "Gameplay", "Call Invoke Scene"},
        {&Shortcuts::LoadMainMenu, &Shortcuts::LoadGamePlay, "Backstage", "Load MainMenu Scene"},
        {&Shortcuts::LoadGamePlay, &Shortcuts::LoadGamePlay, "Gameplay", "Load Gameplay Scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Open("MainMenu");
        Log::Clear();
        Shortcuts* shortcut = world.Find("Menu")->GetComponent<Shortcuts>();
        ASSERT_TRUE(shortcut);
        (shortcut->*c.first)();
        (shortcut->*c.second)();
        EXPECT_TRUE(shortcut->isLoad);
        EXPECT_TRUE(Log::Contains(c.line));
        int loadLines = 0;
        for (const LogRecord& r : Log::Records())
            if (r.text == "Load Gameplay Scene" || r.text == "Load MainMenu Scene") ++loadLines;
        EXPECT_EQ(loadLines, 1);
        world.Step();
        EXPECT_EQ(Active(), c.scene);
    }
}

}  // namespace
}  // namespace vr::game
