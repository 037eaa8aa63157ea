// Typed texts on the simulated clock, and the click sound that ButtonSound hooks to buttons in the
// real menu and gameplay scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/menus/main_menu_controller.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "game/street/button_sound.h"
#include "game/street/typing_text_with_sound.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/game/menus/menu_scene.h"
#include "tests/game/street/street_scene.h"

namespace vr::game {
namespace {

using testing::GameplayScene;
using testing::MenuScene;

// Both pointers belong to the same object, which the world owns; the struct only keeps them at
// hand.
struct Typer {
    TypingTextWithSound* typing = nullptr;
    Text* text = nullptr;
    GameObject* go() const { return typing->gameObject(); }
};

// A text with a key sound and the typing component, switched off until `Start`.
Typer MakeTyper(World& world, const std::string& fullText, float speed, bool withSound = true) {
    GameObject* go = world.CreateObject("Typed");
    // Typing starts at the switch-on, so the text, speed and references must be set while the
    // object is off.
    go->SetActive(false);
    Typer t;
    t.text = go->AddComponent<Text>();
    // Leftover text, so a test can see that typing replaces what the widget showed before.
    t.text->SetText("old");
    t.typing = go->AddComponent<TypingTextWithSound>();
    // Without this block typingSound stays empty, which is the silent case the component must
    // accept.
    if (withSound) {
        auto* key = go->AddComponent<AudioSource>();
        key->clipName = "type_key";
        t.typing->typingSound = Ref<AudioSource>(key);
    }
    t.typing->textComponent = Ref<Text>(t.text);
    t.typing->fullText = fullText;
    t.typing->typingSpeed = speed;
    return t;
}

TEST(TypingText, ShowsOneMoreCharacterEachPauseAndRestartsTheKeySoundForEach) {
    struct Case {
        std::string text;
        float speed;
    };
    for (const Case& c : {Case{"ab", 0.08f}, Case{"Loading...", 0.08f}, Case{"Doors open", 0.25f}}) {
        SCOPED_TRACE(c.text);
        GameplayScene scene;
        Typer t = MakeTyper(scene.world, c.text, c.speed);
        const int keysBefore = scene.sounds()->Count("type_key", "Typed");
        const double start = scene.world.time.time;
        t.go()->SetActive(true);
        // Checked before any step: the first character comes from the switch-on itself, not from
        // the first frame after it.
        EXPECT_EQ(t.text->text, c.text.substr(0, 1));  // the first character at once
        // Waits end on frame boundaries, so each pause lasts the pace rounded up to a whole frame.
        const double frame = scene.world.time.frameStep;
        // Holds the time at which each character showed up. The first entry is 0 because that
        // character is already there.
        std::vector<double> appeared{0.0};
        // Allows each character its pace plus one frame of rounding. For "ab" at 0.08 s and 60
        // frames per second that is 2 * 0.0967 + 0.1, about 0.29 s.
        while (scene.world.time.time - start < c.text.size() * (c.speed + frame) + 0.1) {
            scene.world.Step();
            const size_t shown = t.text->text.size();
            ASSERT_LE(shown, appeared.size() + 1) << "two characters in one frame";
            if (shown == appeared.size() + 1) appeared.push_back(scene.world.time.time - start);
            EXPECT_EQ(t.text->text, c.text.substr(0, shown));
            // Compared in every frame, so a key sound that came early, late or twice would fail
            // here even if the total came out right.
            EXPECT_EQ(scene.sounds()->Count("type_key", "Typed") - keysBefore, static_cast<int>(shown));
        }
        ASSERT_EQ(appeared.size(), c.text.size());
        for (size_t i = 1; i < appeared.size(); ++i) {
            // A pause may not be shorter than the pace, and may be longer by less than a frame. At
            // 60 frames per second 0.08 s is 4.8 frames, so the pause takes 5, or about 0.083 s.
            EXPECT_GE(appeared[i] - appeared[i - 1], c.speed - 1e-6) << "character " << i;
            EXPECT_LT(appeared[i] - appeared[i - 1], c.speed + frame + 1e-6) << "character " << i;
        }
        EXPECT_EQ(t.text->text, c.text);
        // One more second shows that the key sound stops with the last character.
        scene.world.Advance(1);
        EXPECT_EQ(scene.sounds()->Count("type_key", "Typed") - keysBefore, static_cast<int>(c.text.size()));
    }
}

TEST(TypingText, AnEmptyTextClearsTheWidgetSilently) {
    GameplayScene scene;
    Typer t = MakeTyper(scene.world, "", 0.08f);
    t.go()->SetActive(true);
    scene.world.Advance(0.5);
    // The widget held "old" before, so an empty full text still has to clear it, though no key
    // sounds.
    EXPECT_EQ(t.text->text, "");
    EXPECT_EQ(scene.sounds()->Count("type_key", "Typed"), 0);
}

TEST(TypingText, SwitchingOffKeepsThePartialTextAndSwitchingOnStartsAgainFromEmpty) {
    GameplayScene scene;
    Typer t = MakeTyper(scene.world, "VELVET", 0.1f);
    t.go()->SetActive(true);
    // Characters come at about 0, 0.1 and 0.2 s, so three are showing when the object goes off at
    // 0.25 s.
    scene.world.Advance(0.25);
    t.go()->SetActive(false);
    EXPECT_EQ(t.text->text, "VEL");
    scene.world.Advance(1);
    EXPECT_EQ(t.text->text, "VEL");
    t.go()->SetActive(true);
    // The restart drops "VEL" and types the first character at once, instead of carrying on with
    // the fourth.
    EXPECT_EQ(t.text->text, "V");
    scene.world.Advance(1);
    EXPECT_EQ(t.text->text, "VELVET");
}

TEST(TypingText, TypesWithoutASoundAndKeepsMultiByteCharactersWhole) {
    GameplayScene scene;
    // The accented letters take two bytes each in UTF-8, so the text must grow from 2 to 3 to 5
    // bytes. Stepping byte by byte would show half a letter first.
    Typer t = MakeTyper(scene.world, "\xC3\xA9t\xC3\xA9", 0.1f, false);  // "été"
    t.go()->SetActive(true);
    EXPECT_EQ(t.text->text, "\xC3\xA9");
    scene.world.Advance(0.15);
    EXPECT_EQ(t.text->text, "\xC3\xA9t");
    scene.world.Advance(0.1);
    EXPECT_EQ(t.text->text, "\xC3\xA9t\xC3\xA9");
}

TEST(TypingText, TheGameplayLoadingPanelTypesItsStatusWhenShown) {
    GameplayScene scene;
    scene.world.Step();
    ASSERT_TRUE(scene.gameplay && scene.gameplay->laodingPanel);
    GameObject* status = scene.world.FindObjectOfType<TypingTextWithSound>(true)->gameObject();
    auto* typing = status->GetComponent<TypingTextWithSound>();
    ASSERT_TRUE(typing->textComponent);
    scene.gameplay->laodingPanel->SetActive(true);
    // Two and a half pauses after the switch-on, the characters due at 0, 1 and 2 pauses are
    // showing. The extra half leaves room for frame rounding.
    scene.world.Advance(typing->typingSpeed * 2.5);
    EXPECT_EQ(typing->textComponent->text, typing->fullText.substr(0, 3));
    EXPECT_EQ(scene.sounds()->Count("type_key", status->name), 3);
}

// A button with ButtonSound, switched on `enables` times.
Button* MakeSoundButton(World& world, int enables) {
    GameObject* go = world.CreateObject("ProbeButton");
    go->SetActive(false);
    auto* button = go->AddComponent<Button>();
    go->AddComponent<ButtonSound>();
    // Goes off between passes but not after the last, so the button ends up on. Three enables run
    // as on, off, on, off, on.
    for (int i = 0; i < enables; ++i) {
        go->SetActive(true);
        if (i + 1 < enables) go->SetActive(false);
    }
    return button;
}

TEST(ButtonSoundPick, WithBothControllersAliveTheMenusClickIsTheOneHooked) {
    MenuScene scene([] { StaticPlayerPrefs::SetSoundEnabled(true); });
    ASSERT_TRUE(scene.menu && scene.menu->buttonClickSource());
    // A gameplay controller alive beside the menu's, with a click source of its own.
    GameObject* other = scene.world.CreateObject("OtherController");
    // Stays off for the whole test, so the slot is filled by hand below.
    other->SetActive(false);
    auto* gameplay = other->AddComponent<GameplayManager>();
    auto* otherClick = scene.world.CreateObject("GameplayClick")->AddComponent<AudioSource>();
    otherClick->clipName = "click";
    gameplay->buttonClick = Ref<AudioSource>(otherClick);
    // The previous value is put back at the end, so the global slot does not keep this test's
    // controller.
    Ref<GameplayManager> kept = GameplayManager::instance;
    GameplayManager::instance = Ref<GameplayManager>(gameplay);

    // Made after both controllers are in place, because the click source is chosen when the button
    // is switched on. No frame is stepped before the press.
    Button* button = MakeSoundButton(scene.world, 1);
    const std::string menuSource = scene.menu->buttonClickSource()->gameObject()->name;
    const int before = scene.sounds()->Count(scene.menu->clickSound(), menuSource);
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(scene.sounds()->Count(scene.menu->clickSound(), menuSource) - before, 1);
    // The two sources have different object names, so this shows that the gameplay click was not
    // hooked as well.
    EXPECT_EQ(scene.sounds()->Count("click", "GameplayClick"), 0);
    GameplayManager::instance = kept;
}

TEST(ButtonSoundPick, APanelOpenedManyTimesClicksOncePerPressAndTheSoundSwitchSilencesIt) {
    struct Case {
        int enables;
        bool sound;
        int clicks;
    };
    // Hooking again at each switch-on would give three clicks in the second case. In the third the
    // press still succeeds, but with the sound setting off nothing plays.
    for (Case c : {Case{1, true, 1}, Case{3, true, 1}, Case{3, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.enables << " enables, sound " << c.sound);
        GameplayScene scene([&] { StaticPlayerPrefs::SetSoundEnabled(c.sound); });
        ASSERT_TRUE(scene.gameplay && scene.gameplay->buttonClick);
        Button* button = MakeSoundButton(scene.world, c.enables);
        const std::string source = scene.gameplay->buttonClick->gameObject()->name;
        const int before = scene.sounds()->Count(scene.gameplay->clickSoundClick, source);
        ASSERT_TRUE(button->Press());
        EXPECT_EQ(scene.sounds()->Count(scene.gameplay->clickSoundClick, source) - before, c.clicks);
    }
}

TEST(ButtonSoundPick, WithoutEitherControllerTheButtonStaysSilent) {
    // A bare world with neither controller; the two asserts below make sure that no earlier scene
    // left one in the global slots.
    GameWorld world;
    ASSERT_FALSE(MainMenuController::instance);
    ASSERT_FALSE(GameplayManager::instance);
    Button* button = MakeSoundButton(world, 2);
    // With no click source to play, not even a listener is added, and a second switch-on does not
    // change that.
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
}

TEST(ButtonSoundPick, TheScenesButtonsClickOnceThroughTheirController) {
    {
        // The braces end the menu scene before the gameplay scene is built. With both alive,
        // ButtonSound would pick the menu's click source for the gameplay button too.
        MenuScene scene([] { StaticPlayerPrefs::SetSoundEnabled(true); });
        ASSERT_TRUE(scene.menu && scene.menu->buttonClickSource());
        const std::string source = scene.menu->buttonClickSource()->gameObject()->name;
        const int before = scene.sounds()->Count("click", source);
        ASSERT_TRUE(scene.Press("MenuCanvas/MainMenuPanel/PlayButton"));
        EXPECT_EQ(scene.sounds()->Count("click", source) - before, 1);
    }
    {
        GameplayScene scene([] { StaticPlayerPrefs::SetSoundEnabled(true); });
        // Runs the scene's first frame before its controller and pause button are used.
        scene.world.Step();
        ASSERT_TRUE(scene.gameplay && scene.gameplay->buttonClick);
        const std::string source = scene.gameplay->buttonClick->gameObject()->name;
        const int before = scene.sounds()->Count("click", source);
        GameObject* pause = scene.world.Find("HUD/PauseButton");
        ASSERT_TRUE(pause);
        ASSERT_TRUE(pause->GetComponent<Button>()->Press());
        EXPECT_EQ(scene.sounds()->Count("click", source) - before, 1);
    }
}

}  // namespace
}  // namespace vr::game
