// The caption beside the crosshair on the real scene: each tool on the table by its name with the
// pick key, the use key once a tool is in hand and a customer stands ready, nothing otherwise.
#include "game/player/aim_caption.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/input/input_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

std::string Caption(PlayerScene& scene) {
    GameObject* host = scene.world.Find("HUD/AimCaption");
    EXPECT_TRUE(host);
    // The placeholder differs from every caption the tests expect, including the empty one, so a
    // missing object fails the comparison instead of being dereferenced.
    return host ? host->GetComponent<Text>()->text : std::string("<no caption>");
}

struct Tool {
    const char* object;  // Equipments/Tool_<object>
    const char* name;
};
// The first column has to match the object names in the scene letter for letter, "Knucle"
// included, because the tools are looked up by it. The second is the wording the player reads.
const Tool kTools[] = {
    {"Scanner", "Body scanner"},
    {"XrayScanner", "X-ray scanner"},
    {"Headphone", "Headphones"},
    {"FaceLock", "Face lock"},
    {"HorseMask", "Horse mask"},
    {"DrunkMeter", "Drunk meter"},
    {"FeverChecker", "Fever checker"},
    {"Helmet", "Helmet"},
    {"BoxingGlove", "Boxing glove"},
    {"Knucle", "Knuckle duster"},
    {"BaseballBat", "Baseball bat"},
    {"Razor", "Razor"},
    {"Trimmer", "Trimmer"},
    {"JetBag", "Rocket bag"},
    {"ApprovalStamp", "Approval stamp"},
    {"RejectionStamp", "Rejection stamp"},
};

TEST(AimCaption, EachToolOnTheTableIsNamedWithItsPickKey) {
    PlayerScene scene;
    std::set<std::string> names;
    for (const Tool& t : kTools) {
        SCOPED_TRACE(t.object);
        Item* item = scene.ItemOf(t.object);
        ASSERT_TRUE(item);
        // Checks the name lookup by itself first, so a wrong word can be told apart from a caption
        // that failed to update.
        EXPECT_EQ(AimCaption::ToolName(item->features), t.name);
        names.insert(t.name);
        scene.AimAtTool(t.object);
        scene.world.Step();
        ASSERT_EQ(scene.detection->ItemPiked.Get(), scene.Tool(t.object)) << "hidden behind another tool";
        EXPECT_EQ(Caption(scene), std::string(t.name) + "  [E] pick");
    }
    // The set drops repeats: 16 tools with one shared name would leave 15 entries.
    EXPECT_EQ(names.size(), std::size(kTools)) << "two tools read alike";
    EXPECT_EQ(AimCaption::ToolName(Features::none), "");

    scene.AimAtSky();
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "");
}

TEST(AimCaption, WithAToolInHandAReadyCustomerBringsTheUseKey) {
    PlayerScene scene;
    scene.Pick("Headphone");
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "") << "nothing to use it on yet";

    // The tool stays in hand between these steps; only the aim changes, so the aim alone decides
    // whether the use key shows.
    scene.AimAtReadyCustomer();
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "[F] use Headphones");

    scene.AimAtSky();
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "") << "the customer is still named, but no longer aimed at";

    scene.AimAtReadyCustomer();
    // Set by hand while the aim is on a ready customer, which would otherwise bring the use
    // caption, so the flag alone must blank it.
    scene.detection->isUsingItem = true;
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "") << "busy with the customer";
}

TEST(AimCaption, AfterARebindTheCaptionNamesTheNewKeys) {
    PlayerScene scene;
    ActionMap& keys = InputSystem::StateOf(scene.world)->actions;
    // Rebound before anything is aimed at. The caption has to take its key names from the action
    // map, since a fixed "[E]" or "[F]" would fail here.
    ASSERT_TRUE(keys.Rebind("Pick", SDL_SCANCODE_G).ok);
    ASSERT_TRUE(keys.Rebind("Use", SDL_SCANCODE_V).ok);
    scene.AimAtTool("Razor");
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "Razor  [G] pick");

    scene.Pick("Headphone");
    scene.AimAtReadyCustomer();
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "[V] use Headphones");
}

TEST(AimCaption, OnATouchScreenOnlyTheNameShows) {
    PlayerScene scene;
    // Raised directly instead of sending a touch event. The expected text ends right after the
    // name, with no trailing spaces left over from the key part.
    InputSystem::StateOf(scene.world)->touchSeen = true;
    scene.AimAtTool("Razor");
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "Razor");
}

// The words as they stand now, and whether they cover `hint`.
struct Placed {
    Rect words;
    bool covers;
};
Placed WordsAgainst(GameObject* captionObject, GameObject* hint) {
    auto* rect = captionObject->GetComponent<RectTransform>();
    // Describes the caption's current position as a Placement, so WordsAt returns the box of the
    // words themselves and not the whole rectangle of the object, which may be larger than its
    // text.
    const AimCaption::Placement now{rect->pivot, rect->anchoredPosition,
                                    captionObject->GetComponent<Text>()->align};
    const Rect words = AimCaption::WordsAt(*rect, *captionObject->GetComponent<Text>(), now);
    const Rect other = hint->GetComponent<RectTransform>()->screenRect();
    return {words, words.Overlaps(other)};
}

// At 1280x800 the scanner hint's bubble sits level with the crosshair while the guard aims at the
// X-ray scanner above the body scanner: the caption must not be written over the hint.
TEST(AimCaption, MovesRatherThanCoverTheScannerHint) {
    PlayerScene scene;
    UISystem* ui = scene.world.GetSystem<UISystem>();
    ASSERT_TRUE(ui);
    ui->SetScreenSize(1280, 800);
    scene.AimAtTool("XrayScanner");
    scene.world.AdvanceFrames(3);  // laid out, then placed against the layout
    GameObject* host = scene.world.Find("HUD/AimCaption");
    GameObject* bubble = scene.world.Find("HUD/ScannerArrow/Bubble");
    ASSERT_TRUE(host);
    ASSERT_TRUE(bubble) << "once the guard has aimed, the first quest shows the scanner hint";
    ASSERT_EQ(Caption(scene), "X-ray scanner  [E] pick");
    const Placed placed = WordsAgainst(host, bubble);
    EXPECT_FALSE(placed.covers) << "words " << placed.words.min.x << ".." << placed.words.max.x << " hint "
                                << bubble->GetComponent<RectTransform>()->screenRect().min.x;
    auto* caption = host->GetComponent<AimCaption>();
    // Any place other than its own will do here; the order in which places are tried is covered by
    // the next test.
    EXPECT_NE(caption->spot(), AimCaption::Spot::Own);

    // Nothing aimed at: back in its own place, as authored, for the next caption.
    scene.AimAtSky();
    scene.world.AdvanceFrames(2);
    EXPECT_EQ(caption->spot(), AimCaption::Spot::Own);
    EXPECT_EQ(host->GetComponent<Text>()->align, TextAlign::Left);
    // Pivot x 0 with left alignment puts the start of the words at the anchored position, so they
    // grow to the right from x = 52. All three values must return together, because a moved
    // caption may have changed each of them.
    EXPECT_EQ(host->GetComponent<RectTransform>()->pivot, (Vec2{0, 0.5f}));
    EXPECT_EQ(host->GetComponent<RectTransform>()->anchoredPosition, (Vec2{52, 0}));
}

// Blocks beside the crosshair on either side, over it and under it, shown in turn: the caption
// takes its own place when that is clear, else the first clear one, and stays put when none is.
TEST(AimCaption, TakesItsOwnPlaceElseTheFirstClearOne) {
    PlayerScene scene;
    UISystem* ui = scene.world.GetSystem<UISystem>();
    ASSERT_TRUE(ui);
    ui->SetScreenSize(1280, 800);
    GameObject* host = scene.world.Find("HUD/AimCaption");
    GameObject* hud = scene.world.Find("HUD");
    ASSERT_TRUE(host && hud);
    auto* caption = host->GetComponent<AimCaption>();
    // The scene's own hints are switched off so that the four blocks are all that can influence
    // the choice.
    for (const char* hint : {"HUD/FirstArrow", "HUD/ScannerArrow"})
        if (GameObject* h = scene.world.Find(hint)) h->SetActive(false);
    auto block = [&](const char* name, Vec2 at) {
        GameObject* b = scene.world.CreateObject(name, &hud->transform());
        auto* r = b->AddComponent<RectTransform>();
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = at;
        // With the pivot in the centre, the right block at x 160 covers x from 100 to 220 and y
        // from -30 to 30.
        r->sizeDelta = {120, 60};
        // The caption avoids what is on this list. All blocks stay on it throughout, and an
        // inactive one must not count as being in the way.
        caption->keepClearOf.emplace_back(b);
        return b;
    };
    GameObject* right = block("RightBlock", {160, 0});
    GameObject* left = block("LeftBlock", {-160, 0});
    GameObject* above = block("AboveBlock", {0, -70});
    GameObject* below = block("BelowBlock", {0, 70});
    using S = AimCaption::Spot;
    struct Case {
        bool right, left, above, below;
        S spot;
    };
    // The rows depend on their order, because the caption keeps its place from one to the next.
    // All four blocks appear twice: after Below the caption stays Below, and after Own it stays at
    // Own. That shows it keeps the current place and does not fall back to a fixed one.
    const Case cases[] = {
        {false, false, false, false, S::Own},   {true, false, false, false, S::Mirrored},
        {true, true, false, false, S::Above},   {true, true, true, false, S::Below},
        {true, true, true, true, S::Below},  // all covered: stays where it is
        {false, true, true, true, S::Own},      {true, true, true, true, S::Own},
        {true, false, true, true, S::Mirrored}, {false, false, false, false, S::Own},
    };
    scene.AimAtTool("Razor");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "right " << c.right << " left " << c.left << " above " << c.above
                                          << " below " << c.below);
        right->SetActive(c.right);
        left->SetActive(c.left);
        above->SetActive(c.above);
        below->SetActive(c.below);
        // The same three frames as in the scanner hint test, so the switched blocks are laid out
        // before the chosen place is read.
        scene.world.AdvanceFrames(3);
        ASSERT_EQ(Caption(scene), "Razor  [E] pick");
        EXPECT_EQ(caption->spot(), c.spot);
        // With every place blocked, the words must cover something, so there is no clearance to
        // check.
        if (c.right && c.left && c.above && c.below) continue;
        for (GameObject* shown : {right, left, above, below}) {
            if (shown->activeSelf()) {
                EXPECT_FALSE(WordsAgainst(host, shown).covers) << shown->name;
            }
        }
    }
}

}  // namespace
}  // namespace vr::game
