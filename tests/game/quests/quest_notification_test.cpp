// The notification box of the gameplay scene: icon, colour, sign and sound by verdict, closed 3 s
// after it opened by a timer that nothing cancels.
#include <gtest/gtest.h>

#include "tests/game/quests/quest_scene.h"

namespace vr::game {
namespace {

using testing::QuestScene;
using testing::QuestSceneOptions;

TEST(QuestNotification, ShowsTheLineWithTheVerdictsIconAndSoundWhateverTheSoundSwitch) {
    struct Case {
        bool positive;
        bool soundOn;
        const char* message;
    };
    for (Case c : {Case{true, true, "He likes the Music"}, Case{false, true, "She will call Police"},
                   Case{false, false, "He does not like it"}, Case{true, false, "She loves it"}}) {
        SCOPED_TRACE(c.message);
        QuestScene scene(QuestSceneOptions{}.BeforeStart(
            [&](AC_QuestManager&) { StaticPlayerPrefs::SetSoundEnabled(c.soundOn); }));
        AC_QuestManager& q = *scene.quests;
        ASSERT_TRUE(q.notificationText && q.notificationIcon && q.notificationBadge);
        EXPECT_FALSE(scene.NotificationOpen());

        q.ShowNotification(c.positive, c.message);
        EXPECT_TRUE(scene.NotificationOpen());
        EXPECT_EQ(q.notificationText->text, c.message);
        EXPECT_EQ(q.notificationIcon->sprite, c.positive ? q.positiveIcon : q.negativeIcon);
        EXPECT_EQ(q.notificationBadge->color, c.positive ? q.positiveColor : q.negativeColor);
        EXPECT_EQ(scene.sounds()->Count(c.positive ? "notification_success" : "notification_wrong"), 1);
        EXPECT_EQ(scene.sounds()->Count(c.positive ? "notification_wrong" : "notification_success"), 0);
        EXPECT_TRUE(q.audioSource->isPlaying());
        EXPECT_FALSE(q.extraAudioSource->isPlaying());
    }
}

TEST(QuestNotification, ClosesThreeSecondsAfterItOpened) {
    QuestScene scene;
    scene.quests->ShowNotification(true, "He likes the Music");
    scene.world.Advance(2.95);
    EXPECT_TRUE(scene.NotificationOpen());
    scene.world.Advance(0.1);
    EXPECT_FALSE(scene.NotificationOpen());
}

TEST(QuestNotification, ASecondLineTwoSecondsLaterIsClosedByTheFirstTimer) {
    QuestScene scene;
    AC_QuestManager& q = *scene.quests;
    q.ShowNotification(true, "first");
    scene.world.Advance(2.0);
    q.ShowNotification(false, "second");
    EXPECT_EQ(q.notificationText->text, "second");
    scene.world.Advance(0.95);
    EXPECT_TRUE(scene.NotificationOpen());
    scene.world.Advance(0.1);
    EXPECT_FALSE(scene.NotificationOpen()) << "the first box's timer ends the second one early";

    // The second timer still runs out on its own later, and a box opened meanwhile falls to it.
    q.ShowNotification(true, "third");
    scene.world.Advance(1.85);  // 2.9 s after the second was opened
    EXPECT_TRUE(scene.NotificationOpen());
    scene.world.Advance(0.1);
    EXPECT_FALSE(scene.NotificationOpen());
}

}  // namespace
}  // namespace vr::game
