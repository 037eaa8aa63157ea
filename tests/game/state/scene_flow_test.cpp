// Scene flow: the start-up hop to the menu, the menu's road into the gameplay scene and the
// gameplay scene's way back, the build order, and the one-shot load shortcuts.
#include <gtest/gtest.h>

#include "game/menus/main_menu_controller.h"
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

    GameWorld world;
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

TEST_F(SceneFlowTest, TheMenusRoadLeadsIntoTheGameplaySceneAndItsMenuButtonLeadsBack) {
    Open("MainMenu");
    ASSERT_EQ(scenes->ActiveSceneIndex(), 1);
    ASSERT_TRUE(MainMenuController::instance);
    // main -> mode selection -> club selection -> hands selection, by the authored buttons.
    for (const char* button :
         {"MenuCanvas/MainMenuPanel/PlayButton", "MenuCanvas/ModeSelectionPanel/Cards/NightShiftCard",
          "MenuCanvas/ClubSelectionPanel/ChooseHandsButton"}) {
        SCOPED_TRACE(button);
        GameObject* go = world.Find(button);
        ASSERT_TRUE(go);
        ASSERT_TRUE(go->GetComponent<Button>()->Press());
        world.Step();
    }
    // The hands screen starts the game through the menu controller; without one the button did.
    MainMenuController* menu = MainMenuController::instance.Get();
    ASSERT_TRUE(menu);
    if (!menu->loadingPanel->activeSelf()) {
        ASSERT_TRUE(menu->handsSelectionPanel && menu->handsSelectionPanel->activeSelf());
        menu->StartGameplay();
    }
    EXPECT_TRUE(menu->loadingPanel->activeSelf());
    world.Advance(4.8);
    EXPECT_EQ(Active(), "MainMenu") << "the loading pause lasts 5 s";
    world.Advance(0.3);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 2);
    ASSERT_TRUE(GameplayManager::instance);

    // And back: pause, then the pause menu's menu button, 2 s of loading panel.
    ASSERT_TRUE(world.Find("HUD/PauseButton")->GetComponent<Button>()->Press());
    world.Step();
    GameObject* back = world.Find("HUD/PausePanel/Card/MenuButton");
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->GetComponent<Button>()->Press());
    world.Advance(2.1);
    EXPECT_EQ(scenes->ActiveSceneIndex(), 1);
    EXPECT_EQ(Active(), "MainMenu");
    ASSERT_TRUE(MainMenuController::instance);
    EXPECT_TRUE(MainMenuController::instance->mainMenuPanel->activeSelf());
}

TEST_F(SceneFlowTest, TheBuildOrderIsStartUpMenuAndGameplay) {
    EXPECT_EQ(scenes->NameOf(0), "StartUp");
    EXPECT_EQ(scenes->NameOf(1), "MainMenu");
    EXPECT_EQ(scenes->NameOf(2), "Gameplay");
    EXPECT_EQ(scenes->IndexOf("Backstage"), -1) << "the backstage room is gone";
}

TEST_F(SceneFlowTest, TestLoadsAtMostOneSceneWhicheverOperationComesFirst) {
    struct Case {
        void (Shortcuts::*first)();
        void (Shortcuts::*second)();
        const char* scene;
        const char* line;
    };
    // Test.LoadMainMenu loads build index 3, which the build order no longer has: the
    // request is refused by the scene manager and the menu stays.
    const std::string third = scenes->NameOf(3);
    const std::string afterMainMenu = third.empty() ? "MainMenu" : third;
    const Case cases[] = {
        {&Shortcuts::LoadGamePlay, &Shortcuts::LoadMainMenu, "Gameplay", "Call Invoke Scene"},
        {&Shortcuts::LoadMainMenu, &Shortcuts::LoadGamePlay, afterMainMenu.c_str(), "Load MainMenu Scene"},
        {&Shortcuts::LoadGamePlay, &Shortcuts::LoadGamePlay, "Gameplay", "Load Gameplay Scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Open("MainMenu");
        Log::Clear();
        // Test lives beside the gameplay controller; a bare object with one will do here.
        Shortcuts* shortcut = world.CreateObject("Shortcuts")->AddComponent<Shortcuts>();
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
