// UI particle bursts and the panel entry animation, on the simulated clock.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/ui/panel_animator.h"
#include "platform/ui/ui_particle_burst.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr::uitest {
namespace {

// Plays bursts and panel entries by advancing the world's simulated clock, then looks at the
// particles, the scale and the alpha. Most checks come in pairs, one just before an effect is due
// to end and one just after. kFrame, a sixtieth of a second, is the margin for that, so no check
// depends on the exact frame in which the end falls. Both fixtures set their effect up in the
// constructor, so each test starts from a known state.
constexpr double kFrame = 1.0 / 60;

// Ten coins with a one-second flight from the centre of Reward, (250, 950), to the centre of
// CoinCounter, (1780, 70). Tests alter the burst before calling Play.
class CoinShower : public UiFixture {
protected:
    CoinShower() {
        counter = Box("CoinCounter", {1700, 40}, {160, 60})->GetComponent<RectTransform>();
        GameObject* origin = Box("Reward", {200, 900}, {100, 100});  // centre (250, 950)
        burst = origin->AddComponent<UIParticleBurst>();
        burst->kind = UIParticleKind::CoinShower;
        burst->count = 10;
        burst->lifetime = 1;
        burst->sprite = "coin";
        burst->target = Ref<RectTransform>(counter);
        world.Step();  // lay out once
    }
    // The maximum over all live coins, so an upper bound on it holds for every coin. It is 0 when
    // there are none, which is why the arrival test asserts the count before it checks for a small
    // distance.
    float FarthestFromTarget() const {
        float far = 0;
        for (const UIParticle& p : burst->particles())
            far = std::max(far, glm::length(p.position - counter->screenRect().center()));
        return far;
    }
    RectTransform* counter = nullptr;
    UIParticleBurst* burst = nullptr;
    // About 1765 pixels. The centres are written out as numbers because member initializers run
    // before the constructor body creates the boxes.
    const float distance = glm::length(Vec2{1780, 70} - Vec2{250, 950});
};

TEST_F(CoinShower, CoinsFlyToTheTargetAndVanishOnArrival) {
    burst->Play();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->particles().size(), 10u);
    world.Advance(0.5);
    // Halfway through the flight at least one coin is still more than 530 pixels from the counter.
    EXPECT_GT(FarthestFromTarget(), 0.3f * distance);
    // Stops two frames short of the one-second lifetime: all ten coins are still in flight, each
    // within about 265 pixels of the target, and none has been counted.
    world.Advance(0.5 - 2 * kFrame);
    ASSERT_EQ(burst->particles().size(), 10u);
    EXPECT_LT(FarthestFromTarget(), 0.15f * distance);
    EXPECT_EQ(burst->arrivedCount(), 0);
    // Ends one frame past the lifetime, when every coin must have been counted and removed.
    world.Advance(3 * kFrame);
    EXPECT_TRUE(burst->particles().empty());
    EXPECT_EQ(burst->arrivedCount(), 10);
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(CoinShower, StaggeredCoinsEndAfterTheLastOnesFlight) {
    // Ten coins over 0.5 s leave 0.05 s apart, the first at once and the tenth at 0.45 s.
    burst->emitDuration = 0.5f;
    burst->Play();
    EXPECT_EQ(burst->particles().size(), 1u);
    world.Advance(0.25);
    EXPECT_EQ(burst->particles().size(), 6u);  // released at 0, 0.05, ..., 0.25
    // The last coin leaves at 0.45 s and lands at 1.45 s.
    world.Advance(1.45 - 0.25 - 2 * kFrame);
    EXPECT_TRUE(burst->isPlaying());
    // The time is about 1.417 s. The ninth coin left at 0.40 s and landed at 1.40 s, so the tenth
    // alone is in the air.
    EXPECT_EQ(burst->arrivedCount(), 9);
    world.Advance(3 * kFrame);
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(burst->arrivedCount(), 10);
}

TEST_F(CoinShower, PlayAgainRestartsAndDeactivationStops) {
    burst->Play();
    world.Advance(0.5);
    burst->Play();
    // By now 1.4 s have passed since the first Play, enough for its coins to land, but 0.9 s since
    // the second. Zero arrivals and ten particles, not twenty, show that Play drops the old
    // shower.
    world.Advance(0.9);
    EXPECT_EQ(burst->arrivedCount(), 0);  // the first shower's coins never landed
    EXPECT_EQ(burst->particles().size(), 10u);
    burst->gameObject()->SetActive(false);
    EXPECT_FALSE(burst->isPlaying());
}

TEST_F(CoinShower, ParticlesAreScaledOnASmallerScreen) {
    ui->SetScreenSize(1280, 720);
    // Lays the tree out at the new screen size before Play, so that the burst starts from scaled
    // rectangles.
    world.Step();
    burst->Play();
    world.Step();
    ASSERT_FALSE(burst->particles().empty());
    EXPECT_NEAR(burst->particles()[0].size, burst->size * 2 / 3.0f, 1e-3f);
}

TEST_F(UiFixture, EveryBurstKindEndsAfterItsLifetime) {
    const UIParticleKind kinds[] = {UIParticleKind::Confetti, UIParticleKind::PunchBurst,
                                    UIParticleKind::CoinShower};
    for (UIParticleKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // No target is set, so this also covers a CoinShower without one. The box's centre is
        // (950, 550), the point that the distances below are measured from.
        auto* b = Box("Burst", {900, 500}, {100, 100})->AddComponent<UIParticleBurst>();
        b->kind = kind;
        b->lifetime = 0.5f;
        b->count = 16;
        world.Step();
        b->Play();
        world.Advance(0.25);
        ASSERT_EQ(b->particles().size(), 16u);
        // They have left the centre and are fading.
        for (const UIParticle& p : b->particles()) {
            EXPECT_GT(glm::length(p.position - Vec2{950, 550}), 1.0f);
            EXPECT_GT(p.color.a, 0);
        }
        // Brings the clock to one frame before the 0.5 s lifetime; the next advance takes it one
        // frame past.
        world.Advance(0.25 - kFrame);
        EXPECT_TRUE(b->isPlaying());
        world.Advance(2 * kFrame);
        EXPECT_FALSE(b->isPlaying());
        EXPECT_TRUE(b->particles().empty());
        // Takes the finished burst out of play before the next round puts another in the same
        // place.
        b->gameObject()->SetActive(false);
    }
}

TEST_F(UiFixture, ConfettiFallsAndPunchSparksSlowDown) {
    auto* confetti = Box("Confetti", {900, 500}, {100, 100})->AddComponent<UIParticleBurst>();
    confetti->kind = UIParticleKind::Confetti;
    confetti->lifetime = 3;
    world.Step();
    confetti->Play();
    world.Advance(2);
    // Screen y grows downwards, so a y above 550 is lower than the box's centre.
    for (const UIParticle& p : confetti->particles()) EXPECT_GT(p.position.y, 550);  // below where it started

    auto* punch = Box("Punch", {900, 500}, {100, 100})->AddComponent<UIParticleBurst>();
    punch->kind = UIParticleKind::PunchBurst;
    punch->lifetime = 2;
    world.Step();
    punch->Play();
    world.Advance(0.2);
    std::vector<float> early;
    for (const UIParticle& p : punch->particles()) early.push_back(glm::length(p.position - Vec2{950, 550}));
    world.Advance(0.2);
    world.Advance(0.2);
    // Sparks are compared by index, which needs both lists to be equally long; the 2 s lifetime
    // keeps them alive through both samples.
    ASSERT_EQ(early.size(), punch->particles().size());
    // Covered in the second 0.2 s less than in the first.
    for (size_t i = 0; i < early.size(); ++i) {
        float later = glm::length(punch->particles()[i].position - Vec2{950, 550});
        EXPECT_GT(later, early[i]);
        EXPECT_LT(later - early[i], early[i]);
    }
}

// A 1000x600 panel with one child, caught at the very start of its entry: 0.3 s long, from half
// scale.
class PanelAnimatorTest : public UiFixture {
protected:
    PanelAnimatorTest() {
        panel = Box("Panel", {460, 240}, {1000, 600});
        panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        // With the pivot at its centre the panel still covers (460, 240) to (1460, 840), and the
        // entry scales it about its middle instead of a corner.
        panel->GetComponent<RectTransform>()->anchoredPosition = {960, 540};
        panel->AddComponent<Image>();
        child = Box("Child", {0, 0}, {100, 100}, panel);
        child->AddComponent<Image>();
        // Authored values are in place before the panel first comes on, as when loaded.
        panel->SetActive(false);
        anim = panel->AddComponent<PanelAnimator>();
        anim->duration = 0.3f;
        anim->startScale = 0.5f;
        // Coming on is what starts the entry, so duration and startScale have to be set before
        // this.
        panel->SetActive(true);
    }
    // Reads the fade where it matters, on a descendant in the draw list, not on the animator. A
    // child missing from the list also gives 0, the same as one fully faded out.
    float ChildAlpha() {
        for (const DrawItem& d : ui->BuildDrawList())
            if (d.source == child) return d.color.a;
        return 0;
    }
    GameObject* panel = nullptr;
    GameObject* child = nullptr;
    PanelAnimator* anim = nullptr;
};

TEST_F(PanelAnimatorTest, EntryPopsAndFadesInThenSettles) {
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(anim->alpha(), 0);
    world.Advance(0.15);
    // 0.15 s is half of the 0.3 s duration, and the fade is at about one half.
    EXPECT_NEAR(ChildAlpha(), 0.5f, 0.02f);
    EXPECT_GT(panel->transform().localScale.x, 0.5f);
    world.Advance(0.15 - 2 * kFrame);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_GT(panel->transform().localScale.x, 1.0f);  // the pop goes past full size
    world.Advance(2 * kFrame);
    EXPECT_FALSE(anim->isPlaying());
    // The end must land exactly on full size, not on whatever the overshoot left, so that the
    // panel gets its authored rectangle back.
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(ChildAlpha(), 1);
    ExpectRectNear(panel->GetComponent<RectTransform>()->screenRect(), {{460, 240}, {1460, 840}});
}

TEST_F(PanelAnimatorTest, EveryEnableRestartsTheEntry) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        world.Advance(round == 0 ? 1.0 : 0.1);  // finished once, then cut short
        panel->SetActive(false);
        EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);  // not left shrunk while hidden
        panel->SetActive(true);
        EXPECT_TRUE(anim->isPlaying());
        EXPECT_FLOAT_EQ(anim->progress(), 0);
        EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.5f);
        EXPECT_FLOAT_EQ(ChildAlpha(), 0.0f);
    }
    world.Advance(0.2);
    anim->Restart();
    EXPECT_FLOAT_EQ(anim->progress(), 0);
    // 0.2 s had already run before Restart. Without it the entry would have been over 0.1 s later;
    // with it the full 0.3 s count again.
    world.Advance(0.3 - kFrame);
    EXPECT_TRUE(anim->isPlaying());
    world.Advance(2 * kFrame);
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace vr::uitest
