// The two hand-held scanners on the real scene: the trip to the customer, the scanning pose, the
// result 12.7 s after the use, the way back; and the beeping that runs from the pick.
#include "game/tools/body_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "game/tools/sound_repeater.h"
#include "tests/game/tools/tool_timeline.h"

namespace vr::game {
namespace {

using testing::Aiming;
using testing::ClearNotice;
using testing::Notice;
using testing::NoticeWasPositive;
using testing::SameRotation;
using testing::Timeline;
using testing::ToolsScene;

// The authored result texts, read through the scanner's own field list.
struct Messages {
    std::vector<std::string> positive, negative;
    template <class T>
    void operator()(const char* name, T& field) {
        if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            if (std::string(name) == "positiveMessageArrayAfterUsing") positive = field;
            if (std::string(name) == "negativeMessageArrayAfterUsing") negative = field;
        }
    }
};
Messages MessagesOf(BodyScanner& scanner) {
    Messages m;
    BodyScanner::Fields(m, scanner);
    return m;
}
bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

struct ScannerCase {
    const char* tool;
    Features feature;
    Vec3 pose;  // Euler degrees at the end of the turn
};

const ScannerCase kScanners[] = {
    {"Scanner", Features::Scanner, {-180.0f, 175.343f, -269.3f}},
    {"XrayScanner", Features::XrayScanner, {-180.876f, -172.192f, -2.468994f}},
};

class Scan : public ::testing::TestWithParam<ScannerCase> {};

// 1.5 s of travel, 1 s of turn, 10.2 s of sweep: the result shows 12.7 s after the use.
TEST_P(Scan, TurnsIntoItsPoseAndShowsTheResultAndHandsBack12_7sAfterTheUse) {
    const ScannerCase& c = GetParam();
    ToolsScene scene;
    GameObject* tool = scene.Tool(c.tool);
    ASSERT_TRUE(tool);
    auto* scanner = tool->GetComponent<BodyScanner>();
    ASSERT_TRUE(scanner);
    EXPECT_FLOAT_EQ(scanner->moveSpeed, 1.5f);
    const Messages texts = MessagesOf(*scanner);
    ASSERT_FALSE(texts.positive.empty());
    ASSERT_FALSE(texts.negative.empty());

    scene.WaitForReport(QuestObjectiveType::UseItem, c.feature);
    scene.PickAndFace(c.tool);
    Customer* customer = scene.First();
    GameObject* carrier = customer->GetMaxPositons();
    ASSERT_TRUE(carrier);
    ClearNotice();
    PlayerDetection& d = *scene.detection;
    Timeline clock(scene.world);
    clock.Mark();
    d.UseItem();
    EXPECT_TRUE(scene.ReportArrived()) << "the use is reported at once";
    EXPECT_TRUE(d.isUsingItem);

    clock.At(1.4);
    EXPECT_EQ(tool->transform().parent(), &carrier->transform()) << "rides with the carrier from the start";
    EXPECT_FALSE(SameRotation(tool->transform().rotation(), Euler(c.pose))) << "turns only after the travel";
    clock.At(2.55);
    const Vec3 turned = ToEuler(tool->transform().rotation());
    EXPECT_TRUE(SameRotation(tool->transform().rotation(), Euler(c.pose)))
        << turned.x << " " << turned.y << " " << turned.z;
    clock.At(7.0);
    EXPECT_TRUE(SameRotation(tool->transform().rotation(), Euler(c.pose))) << "the sweep only moves it";
    EXPECT_TRUE(scanner->beam->activeSelf());
    EXPECT_FALSE(scene.AtSlot(c.tool));

    clock.At(12.6);
    EXPECT_EQ(Notice(), "");
    EXPECT_TRUE(d.isUsingItem);
    clock.At(12.8);
    const std::string result = Notice();
    EXPECT_TRUE(Has(texts.positive, result) || Has(texts.negative, result)) << result;
    EXPECT_EQ(NoticeWasPositive(), Has(texts.positive, result)) << "the icon matches the text's side";
    EXPECT_TRUE(scene.AtSlot(c.tool));
    EXPECT_TRUE(Aiming(d));
    EXPECT_FALSE(scanner->beam->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(BothScanners, Scan, ::testing::ValuesIn(kScanners),
                         [](const auto& p) { return std::string(p.param.tool); });

// ---- the beeping -------------------------------------------------------------------------------

class ScannerSound : public ::testing::Test {
protected:
    void SetUp() override {
        tool = scene.Tool("Scanner");
        ASSERT_TRUE(tool);
        repeater = tool->GetComponent<SoundRepeater>();
        ASSERT_TRUE(repeater && repeater->audioSource);
        clip = repeater->audioSource->clipName;
        length = repeater->audioSource->clipLength();
        ASSERT_GT(length, 0.1f);
    }
    int Beeps() { return scene.Plays(clip); }
    // The pick itself, without the wait for the item to settle in the hand.
    void PickNow(const std::string& name) {
        scene.AimAtTool(name);
        ASSERT_EQ(scene.detection->ItemPiked.Get(), scene.Tool(name));
        scene.sounds().Clear();
        clock.Mark();
        scene.detection->PikBox();
    }
    void Throw() {
        scene.detection->ThrowBox();
        ASSERT_TRUE(scene.AdvanceUntil([&] { return !scene.detection->ItemInHand(); }, 2)) << "never let go";
    }

    ToolsScene scene;
    Timeline clock{scene.world};
    GameObject* tool = nullptr;
    SoundRepeater* repeater = nullptr;
    std::string clip;
    float length = 0;
};

TEST_F(ScannerSound, BeepsFromThePickOnceEachClipLengthAndStopsWhenThrown) {
    EXPECT_EQ(clip, "scanner_beep");
    PickNow("Scanner");
    EXPECT_EQ(Beeps(), 1) << "at once";
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        clock.At(k * length - 0.05);
        EXPECT_EQ(Beeps(), k);
        clock.At(k * length + 0.05);
        EXPECT_EQ(Beeps(), k + 1);
    }
    Throw();
    const int atThrow = Beeps();
    EXPECT_FALSE(repeater->audioSource->isPlaying());
    scene.world.Advance(4 * length);
    EXPECT_EQ(Beeps(), atThrow);
}

// The X-ray carries a repeater too, but only the ordinary scanner beeps from the pick.
TEST_F(ScannerSound, TheXrayIsSilentInTheHand) {
    PickNow("XrayScanner");
    scene.world.Advance(3 * length);
    EXPECT_EQ(Beeps(), 0);
}

// A second routine would replace the handle, and the throw would stop only the newer one.
TEST_F(ScannerSound, ASecondPickWhileBeepingLeavesOneRoutineThatTheThrowStops) {
    PickNow("Scanner");
    scene.world.Advance(0.5);
    const uint64_t first = repeater->soundRoutine.id;
    ASSERT_NE(first, 0u);
    tool->GetComponent<Item>()->PikBox(&scene.detection->ItemPikPos->transform());
    EXPECT_EQ(repeater->soundRoutine.id, first);
    scene.world.Advance(0.5);
    Throw();
    const int atThrow = Beeps();
    scene.world.Advance(4 * length);
    EXPECT_EQ(Beeps(), atThrow);
}

// The scanner is rescued onto the table; it does not go on beeping there.
TEST_F(ScannerSound, StopsWhenTheScannedCustomerIsDestroyedAndTheGuardGetsHisHandsBack) {
    scene.PickAndFace("Scanner");
    clock.Mark();
    scene.detection->UseItem();
    clock.At(6.0);
    ASSERT_GT(Beeps(), 0);
    scene.world.Destroy(scene.First()->gameObject());
    scene.world.Step();
    const int atLoss = Beeps();
    EXPECT_FALSE(repeater->audioSource->isPlaying());
    scene.world.Advance(3 * length);
    EXPECT_EQ(Beeps(), atLoss);
    EXPECT_TRUE(scene.AtSlot("Scanner"));
    EXPECT_TRUE(Aiming(*scene.detection));
    clock.At(14);
    EXPECT_EQ(Beeps(), atLoss);
    EXPECT_EQ(Notice(), "") << "no result about nobody";
}

}  // namespace
}  // namespace vr::game
