// Captions under the customers' voice lines, on the real scene and the simulated clock: the words
// of the line, on screen for as long as it sounds, and none once the player turns them off.
#include "game/feedback/captions.h"

#include <gtest/gtest.h>

#include "game/settings/settings_system.h"
#include "game/tools/iuseable.h"
#include "platform/audio/audio_system.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

using testing::ToolsScene;

// Plays voice lines through the tools and compares the caption on screen with the words and length
// of the line. OnScreen takes a snapshot of the text and of the strip's visibility, kept apart so
// that a strip left up without text, or the reverse, is noticed. The tests move the simulated
// clock to just before and just after the expected end. The last one switches captions off through
// the settings while a line is up.
struct Shown {
    std::string text;
    bool strip;
};

// A missing Captions instance gives a marker text instead of an empty one, so it cannot pass for a
// caption that has ended.
Shown OnScreen(ToolsScene& scene) {
    GameObject* strip = scene.world.Find("Captions/Strip");
    Captions* c = Captions::instance.Get();
    return {c ? c->shown() : "<no captions>", strip && strip->activeInHierarchy()};
}

// An unknown clip counts as 0 s, which leaves the caption's minimum time to decide.
float ClipSeconds(ToolsScene& scene, const std::string& clip) {
    auto sound = AudioSystem::Of(scene.world).clips().Get(clip);
    return sound ? sound->length() : 0.0f;
}

TEST(Captions, AVoiceLineShowsItsWordsForItsLengthThenGoes) {
    struct Case {
        const char* tool;
        void (IUseable::*respond)();
        const char* moment;
    };
    const Case cases[] = {
        {"Helmet", &IUseable::PickedItemResponse, "Helmet.picked"},
        {"Helmet", &IUseable::UsedItemResponse, "Helmet.used"},
        {"BaseballBat", &IUseable::UsedItemResponse, "BaseballBat.used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // A fresh scene for each case, so no caption or tool state carries over from the one
        // before.
        ToolsScene scene;
        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.First() != nullptr; }, 5));
        Captions* captions = Captions::instance.Get();
        ASSERT_TRUE(captions);
        EXPECT_EQ(OnScreen(scene).text, "");
        EXPECT_FALSE(OnScreen(scene).strip);

        auto* tool = scene.Tool(c.tool)->GetComponent<IUseable>();
        ASSERT_TRUE(tool);
        const std::string words = captions->TextFor(c.moment, "");
        ASSERT_FALSE(words.empty()) << "every tool's line has its words";
        scene.sounds().Clear();
        (tool->*c.respond)();
        const PlayRecord* played = scene.sounds().Last();
        ASSERT_TRUE(played);
        // A caption stays for the clip's length but at least minSeconds, so a very short clip can
        // still be read.
        const float seconds = std::max(ClipSeconds(scene, played->clip), captions->minSeconds);
        ASSERT_GT(seconds, 0.5f);

        EXPECT_EQ(OnScreen(scene).text, words);
        EXPECT_TRUE(OnScreen(scene).strip);
        // Looks 0.2 s before the end and then 0.2 s after it, so the caption may be off by less
        // than that either way.
        scene.world.Advance(seconds - 0.2);
        EXPECT_EQ(OnScreen(scene).text, words) << "still sounding";
        scene.world.Advance(0.4);
        EXPECT_EQ(OnScreen(scene).text, "");
        EXPECT_FALSE(OnScreen(scene).strip);
    }
}

// The lookup order is the moment's own words, then the clip's, then nothing. Helmet.used has its
// own words and so differs from the clip's; Nothing.picked has none and falls back.
TEST(Captions, ALineWithoutWordsOfItsOwnTakesItsClipsAndUnknownOnesShowNothing) {
    ToolsScene scene;
    Captions* captions = Captions::instance.Get();
    ASSERT_TRUE(captions);
    EXPECT_EQ(captions->TextFor("Nothing.picked", "voice_male_pain"),
              captions->TextFor("", "voice_male_pain"));
    EXPECT_FALSE(captions->TextFor("", "voice_male_pain").empty());
    EXPECT_NE(captions->TextFor("Helmet.used", "voice_male_pain"), captions->TextFor("", "voice_male_pain"));
    EXPECT_EQ(captions->TextFor("Nothing.picked", "no_such_clip"), "");
    Captions::VoiceLine("Nothing.picked", "no_such_clip", 3);
    EXPECT_EQ(OnScreen(scene).text, "");
}

TEST(Captions, TurnedOffNoneShowsAndALineUpGoesAtOnce) {
    ToolsScene scene;
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.First() != nullptr; }, 5));
    SettingsSystem* settings = SettingsSystem::Of(scene.world);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->values().captions) << "on by default";
    auto* helmet = scene.Tool("Helmet")->GetComponent<IUseable>();

    helmet->PickedItemResponse();
    ASSERT_NE(OnScreen(scene).text, "");
    SettingsValues off = settings->values();
    off.captions = false;
    settings->Set(off);
    // One frame is enough for the line already up to go, long before its time is over.
    scene.world.Step();
    EXPECT_EQ(OnScreen(scene).text, "");

    scene.sounds().Clear();
    helmet->UsedItemResponse();
    // The setting silences only the caption: the sound is still played and recorded.
    EXPECT_TRUE(scene.sounds().Last()) << "the voice still plays";
    EXPECT_EQ(OnScreen(scene).text, "");
    EXPECT_FALSE(OnScreen(scene).strip);
}

}  // namespace
}  // namespace vr::game
