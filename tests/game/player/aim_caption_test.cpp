// The caption beside the crosshair on the real scene: each tool on the table by its name with the
// pick key, the use key once a tool is in hand and a customer stands ready, nothing otherwise.
#include "game/player/aim_caption.h"

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/input/input_system.h"
#include "platform/ui/text.h"
#include "tests/game/player/player_scene.h"

namespace vr::game {
namespace {

using testing::PlayerScene;

std::string Caption(PlayerScene& scene) {
    GameObject* host = scene.world.Find("HUD/AimCaption");
    EXPECT_TRUE(host);
    return host ? host->GetComponent<Text>()->text : std::string("<no caption>");
}

struct Tool {
    const char* object;  // Equipments/Tool_<object>
    const char* name;
};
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
        EXPECT_EQ(AimCaption::ToolName(item->features), t.name);
        names.insert(t.name);
        scene.AimAtTool(t.object);
        scene.world.Step();
        ASSERT_EQ(scene.detection->ItemPiked.Get(), scene.Tool(t.object)) << "hidden behind another tool";
        EXPECT_EQ(Caption(scene), std::string(t.name) + "  [E] pick");
    }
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

    scene.AimAtReadyCustomer();
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "[F] use Headphones");

    scene.AimAtSky();
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "") << "the customer is still named, but no longer aimed at";

    scene.AimAtReadyCustomer();
    scene.detection->isUsingItem = true;
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "") << "busy with the customer";
}

TEST(AimCaption, AfterARebindTheCaptionNamesTheNewKeys) {
    PlayerScene scene;
    ActionMap& keys = InputSystem::StateOf(scene.world)->actions;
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
    InputSystem::StateOf(scene.world)->touchSeen = true;
    scene.AimAtTool("Razor");
    scene.world.Step();
    EXPECT_EQ(Caption(scene), "Razor");
}

}  // namespace
}  // namespace vr::game
