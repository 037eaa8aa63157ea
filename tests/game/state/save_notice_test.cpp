// A problem with the saved progress reaches the player's screen once, in the gameplay message line.
#include "game/state/save_notice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "game/feedback/message_manager.h"
#include "platform/prefs/player_prefs.h"
#include "tests/game/state/gameplay_scene.h"

namespace vr::game {
namespace {

using testing::GameplayScene;

TEST(SaveNotice, AnUnreadableSaveIsShownOnceOnTheMessageLine) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vr-notice-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id must not hold the fifo's place.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0644), 0);
    {
        GameplayScene scene([&] { PlayerPrefs::Current().Load(dir / "prefs.json"); });
        ASSERT_TRUE(MessageManager::instance);
        MessageManager& messages = *MessageManager::instance;
        scene.world.Step();
        ASSERT_TRUE(messages.messageText && messages.messagePanel);
        EXPECT_EQ(messages.messageText->text,
                  "Saved progress could not be read: this session will not be saved");
        EXPECT_TRUE(messages.messagePanel->activeSelf());

        // It hides after its time like any message, and does not come back.
        scene.world.Advance(MessageManager::kMessageTime + 0.5);
        EXPECT_FALSE(messages.messagePanel->activeSelf());
        scene.world.Advance(5);
        EXPECT_FALSE(messages.messagePanel->activeSelf());
    }
    fs::remove_all(dir);
}

TEST(SaveNotice, AReadableSaveShowsNothing) {
    GameplayScene scene;
    ASSERT_TRUE(MessageManager::instance);
    scene.world.Advance(1);
    EXPECT_NE(MessageManager::instance->messageText->text,
              "Saved progress could not be read: this session will not be saved");
    EXPECT_FALSE(MessageManager::instance->messagePanel->activeSelf());
}

}  // namespace
}  // namespace vr::game
