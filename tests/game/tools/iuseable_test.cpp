// The tool contract: the customer's voice lines on pick and use, and the end callback slot.
#include <gtest/gtest.h>

#include "game/tools/head_worn_tools.h"
#include "tests/game/tools/tools_scene.h"

namespace vr::game {
namespace {

using testing::ToolsScene;

struct VoiceCase {
    const char* label;
    bool male, female;
    bool maleLineSet;
    const char* expected;  // the clip that plays, or nullptr for silence
};

// The headphones' lines are authored; here they are swapped for ones no other sound uses.
const VoiceCase kVoiceCases[] = {
    {"man", true, false, true, "voice_male_surprised"},
    {"woman", false, true, true, "voice_female_surprised"},
    {"both flags: the man's line", true, true, true, "voice_male_surprised"},
    {"neither", false, false, true, nullptr},
    {"woman, no male line", false, true, false, nullptr},
};

TEST(ToolVoice, PickedAndUsedLinesFollowTheFirstCustomersSex) {
    for (const VoiceCase& c : kVoiceCases) {
        SCOPED_TRACE(c.label);
        ToolsScene scene;
        ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.First() != nullptr; }, 5));
        auto* phones = scene.Tool("Headphone")->GetComponent<IUseable>();
        ASSERT_TRUE(phones);
        phones->pickedResponse_Male = c.maleLineSet ? "voice_male_surprised" : "";
        phones->pickedResponse_Female = "voice_female_surprised";
        phones->UsedResponse_Male = c.maleLineSet ? "voice_male_surprised" : "";
        phones->UsedResponse_Female = "voice_female_surprised";
        scene.First()->isMale = c.male;
        scene.First()->isFemale = c.female;

        for (auto respond : {&IUseable::PickedItemResponse, &IUseable::UsedItemResponse}) {
            scene.sounds().Clear();
            (phones->*respond)();
            const PlayRecord* last = scene.sounds().Last();
            if (c.expected) {
                ASSERT_TRUE(last);
                EXPECT_EQ(last->clip, c.expected);
                EXPECT_EQ(last->source, "CustomerResponse");
                EXPECT_TRUE(last->oneShot);
            } else {
                EXPECT_EQ(scene.Plays("voice_male_surprised") + scene.Plays("voice_female_surprised"), 0);
            }
        }
    }
}

TEST(ToolVoice, NobodyAtTheHeadOfTheQueueHearsNothing) {
    ToolsScene scene;
    auto* phones = scene.Tool("Headphone")->GetComponent<IUseable>();
    ASSERT_TRUE(phones && !phones->pickedResponse_Male.empty());
    scene.manager->firstCustomer = nullptr;
    scene.sounds().Clear();
    phones->PickedItemResponse();
    phones->UsedItemResponse();
    EXPECT_EQ(scene.sounds().plays().size(), 0u);
}

// A real pick speaks the picked line, a real use the used one, each with the authored clip.
TEST(ToolVoice, ThePickAndTheUseOfTheHelmetSpeakItsAuthoredLines) {
    ToolsScene scene;
    auto* helmet = scene.Tool("Helmet")->GetComponent<IUseable>();
    ASSERT_TRUE(helmet);
    ASSERT_TRUE(scene.AdvanceUntil([&] { return scene.First() != nullptr; }, 5));
    const bool male = scene.First()->isMale;
    const std::string picked = male ? helmet->pickedResponse_Male : helmet->pickedResponse_Female;
    const std::string used = male ? helmet->UsedResponse_Male : helmet->UsedResponse_Female;
    ASSERT_FALSE(picked.empty());
    ASSERT_FALSE(used.empty());
    ASSERT_NE(picked, used) << "the helmet's two lines differ, so each is seen on its own";
    scene.sounds().Clear();
    scene.PickAndFace("Helmet");
    EXPECT_EQ(scene.sounds().Count(picked, "CustomerResponse"), 1);
    EXPECT_EQ(scene.sounds().Count(used, "CustomerResponse"), 0);
    scene.detection->UseItem();
    EXPECT_EQ(scene.sounds().Count(used, "CustomerResponse"), 1);
}

TEST(ToolEndCallback, HoldsTheLatestUsesCallbackAndTakesExtraTargetsInAndOut) {
    ToolsScene scene;
    scene.PickAndFace("FaceLock");
    auto* lock = scene.detection->lastPickedItem->GetComponent<IUseable>();
    ASSERT_TRUE(lock);
    int extra = 0;
    auto target = std::make_shared<const UseEndCallback::Function>([&] { ++extra; });
    lock->SetOnUseEndFunction(target);  // replaced by the use
    scene.detection->UseItem();
    EXPECT_EQ(lock->OnUseEnd.size(), 1u);
    EXPECT_FALSE(lock->OnUseEnd.Contains(target));

    lock->SetOnUseEndFunction(target);
    EXPECT_EQ(lock->OnUseEnd.size(), 2u);
    // Nothing in the game invokes it; invoked here, the use's own target sends the tool back.
    lock->OnUseEnd();
    EXPECT_EQ(extra, 1);
    EXPECT_FALSE(scene.detection->isPickingItem);
    scene.world.Advance(0.1);
    Transform* placed = lock->transform();  // hidden while worn, so not found by path
    ASSERT_TRUE(placed->parent());
    EXPECT_EQ(placed->parent()->gameObject()->name, "Equipments");
    EXPECT_LT(glm::length(placed->localPosition - scene.Slot("FaceLock")->transform().localPosition), 1e-4f);

    lock->ResetOnUseEndFunction(target);
    EXPECT_EQ(lock->OnUseEnd.size(), 1u);
    lock->OnUseEnd();
    EXPECT_EQ(extra, 1);
}

}  // namespace
}  // namespace vr::game
