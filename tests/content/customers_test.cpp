// The six customer templates and their body controller as shipped: what the customer code and the
// tools rely on (rig joints, the tool copies, hair and brow pieces, the scanner carrier), and that
// the clips move the rig the way the states promise, on the simulated clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/customers/customer.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_manager.h"

namespace vr {
namespace {

using game::Customer;

// Spawns the shipped customer templates into a simulated world and checks them against what the
// game code expects. The first tests look at structure: joints, collider, tool copies, hair
// pieces, and the states, parameters and clip events of the shared controller. The later ones play
// states through the Animator, advance the clock by set amounts and read joint transforms or the
// current state's name. The fixture gives each test its own world with a fixed random seed and an
// emptied log, and tests that go through several customers destroy each one before spawning the
// next.
const std::vector<std::string> kTemplates = {"Customer_0", "Customer_1", "Customer_2",
                                             "Customer_3", "Customer_4", "Customer_5"};

// Joint paths are relative to the customer's root, as Child passes them to Transform::Find. Each
// constant must stay below the ones it is built from, because they are initialised in the order
// written.
const std::string kChest = "Hips/Spine/Chest";
const std::string kHead = kChest + "/Neck/Head";
const std::string kLeftThigh = "Hips/LeftThigh";
const std::string kRightThigh = "Hips/RightThigh";

// Lists 20 joints: six along the trunk and head, then four for the arm and three for the leg on
// each side.
std::vector<std::string> RigJoints() {
    std::vector<std::string> joints = {"Hips",           "Hips/Spine", kChest,
                                       kChest + "/Neck", kHead,        kHead + "/Mouth"};
    for (std::string side : {"Left", "Right"}) {
        std::string arm = kChest + "/" + side + "Shoulder";
        joints.push_back(arm);
        // The += lengthens arm and push_back stores a copy of the result, so each joint is nested
        // in the one before: LeftShoulder, then LeftShoulder/LeftUpperArm, and so on, all under
        // the chest.
        joints.push_back(arm += "/" + side + "UpperArm");
        joints.push_back(arm += "/" + side + "Forearm");
        joints.push_back(arm += "/" + side + "Hand");
        std::string leg = "Hips/" + side + "Thigh";
        joints.push_back(leg);
        joints.push_back(leg += "/" + side + "Shin");
        joints.push_back(leg += "/" + side + "Foot");
    }
    return joints;
}

// Names must match the controller letter for letter, brackets and underscores included. "Knocked
// Out" and "Getting Up" are not listed; the knock-out test below reaches them through the flag.
const std::vector<std::string> kStates = {"Breathing Idle", "Walking (In-Place)",
                                          "Happy Walk",     "Sad Walk (In-Place)",
                                          "Wave_Hand1",     "Chicken Dance",
                                          "FaceLock",       "HorseFace",
                                          "DrunkMeter",     "Helmet",
                                          "RocketBag",      "Talk",
                                          "InPain",         "HitReaction_Forward"};

// Operations of Customer that the reaction clips may call at their ends.
const std::set<std::string> kReturnSteps = {"ReturnHeadPhone",
                                            "ReturnFacelock",
                                            "ReturnHorseFace",
                                            "ReturnDrunkMeter",
                                            "ReturnFeverCheck",
                                            "ReturnHelmet",
                                            "OnReactionAnimationCompleted",
                                            "KnockOutBoolOn"};

// Gives the size, in degrees, of the turn that leads from a to b, whatever its axis: equal
// rotations give about 0, a quarter turn gives 90. Normalising first removes rounding drift.
float AngleBetween(Quat a, Quat b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

// Its height of 0 matters: the capsule check compares heights measured from the customer's feet
// with world heights. The walk and fall checks measure from its z.
constexpr Vec3 kReadySpot{0, 0, -4.5f};

class CustomerContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Log records are shared by the whole process, so what an earlier test logged would
        // otherwise show up in Warnings().
        Log::Clear();
        // A fixed seed makes whatever draws on world.random repeat from run to run.
        world.random.Seed(7);
    }

    // At the ready spot, facing the guard (+Z) as a customer at the table does.
    GameObject* Spawn(const std::string& name, Vec3 at = kReadySpot) {
        GameObject* c = SceneManager::Of(world)->Instantiate(name, at, Quat{1, 0, 0, 0});
        // A failed expectation does not stop the test, and the null is still returned, so callers
        // assert on the result before they use it.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    // Returns null when the path leads nowhere. The joint loop uses that to report the missing
    // name; most other callers dereference the result at once and so rely on the joint being
    // there.
    GameObject* Child(GameObject* root, const std::string& path) {
        Transform* t = root->transform().Find(path);
        return t ? t->gameObject() : nullptr;
    }

    // The result is a plain pointer that owns nothing, and it can be null, so callers assert on it
    // before they read its layers.
    const AnimatorController* Controller(const std::string& name) {
        return AnimationSystem::Of(world).library().Controller(name).get();
    }

    // Collects everything at Warning or above since the last Log::Clear, so a test that wants the
    // warnings of one template has to clear between templates.
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const LogRecord& r : Log::Records())
            if (r.level >= LogLevel::Warning) out.push_back(r.text);
        return out;
    }

    GameWorld world;
};

TEST_F(CustomerContent, EveryTemplateIsACustomerOnTheSharedRig) {
    // Holds at most two values, so a size of 2 at the end means at least one male and one female
    // customer were seen.
    std::set<bool> sexes;
    for (const std::string& name : kTemplates) {
        SCOPED_TRACE(name);
        GameObject* c = Spawn(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->tag, "Customer");
        EXPECT_EQ(c->layer, 8);
        for (const std::string& joint : RigJoints()) EXPECT_NE(Child(c, joint), nullptr) << joint;

        auto* body = c->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic);
        auto* capsule = c->GetComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_FALSE(capsule->isTrigger);
        // The capsule stands on the feet and reaches the crown of the head.
        const float scale = c->transform().localScale.y;
        // The collider's centre and height are in the customer's own units, so both are scaled
        // before the comparison with world heights. A capsule 1.8 high centred at 0.9, at scale 1,
        // runs from 0 to 1.8.
        const float bottom = (capsule->center.y - capsule->height / 2) * scale;
        const float top = (capsule->center.y + capsule->height / 2) * scale;
        EXPECT_NEAR(bottom, 0.0f, 0.03f);
        Transform& head = Child(c, kHead)->transform();
        const float crown = head.position().y + 0.26f * head.lossyScale().y;
        // The allowed band is uneven: the capsule may end up to 0.08 below the crown or up to 0.15
        // above it.
        EXPECT_GT(top, crown - 0.08f);
        EXPECT_LT(top, crown + 0.15f);

        auto* animator = c->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->controller, "Customer");
        // Passing true counts switched-off objects as well, so the hidden tool copies share this
        // limit of 60 with the visible body.
        EXPECT_LE(c->GetComponentsInChildren<MeshRenderer>(true).size(), 60u);

        auto* customer = c->GetComponent<Customer>();
        ASSERT_NE(customer, nullptr);
        // Exactly one of the two flags must be set; both set or both clear fails.
        EXPECT_NE(customer->isMale, customer->isFemale);
        sexes.insert(customer->isMale);
        EXPECT_FALSE(customer->hurtSounds.empty());
        EXPECT_FALSE(customer->ohNoSound.empty());

        // The tool copies: present, switched off, worn on the head (the rocket bag on the chest).
        struct Copy {
            // Pairs a reference held by Customer with the joint it must hang from; `what` only
            // names the copy in failure messages and picks out the one exception below.
            const char* what;
            Ref<GameObject> object;
            std::string joint;
        };
        for (const Copy& copy :
             {Copy{"headPhone", customer->headPhone, kHead}, Copy{"facelock", customer->facelock, kHead},
              Copy{"horseMask", customer->horseMask, kHead}, Copy{"drunkMeter", customer->drunkMeter, kHead},
              Copy{"helmet", customer->helmet, kHead}, Copy{"feverCheck", customer->feverCheck, kHead},
              Copy{"Razor", customer->Razor, kHead}, Copy{"trimmer", customer->trimmer, kHead},
              Copy{"hairCutParticle", customer->hairCutParticle, kHead},
              Copy{"rocketBag", customer->rocketBag, kChest}}) {
            ASSERT_TRUE(copy.object) << copy.what;
            EXPECT_FALSE(copy.object->activeSelf()) << copy.what;
            // Compares addresses, so the copy must be a direct child of the joint; one nested
            // deeper fails.
            EXPECT_EQ(copy.object->transform().parent(), &Child(c, copy.joint)->transform()) << copy.what;
            // The hair-cut particle object is let off: it need not have any mesh to show.
            if (std::string(copy.what) != "hairCutParticle") {
                EXPECT_FALSE(copy.object->GetComponentsInChildren<MeshRenderer>(true).empty()) << copy.what;
            }
        }
        ASSERT_TRUE(customer->rocketBagHoldPos);
        EXPECT_EQ(customer->rocketBagHoldPos->transform().parent(), &customer->rocketBag->transform());
        ASSERT_TRUE(customer->eyeBrowsCutParticle);
        EXPECT_FALSE(customer->eyeBrowsCutParticle->gameObject()->activeSelf());

        // The razor and the trimmer copies play their own sweep.
        ASSERT_TRUE(customer->razorAnim);
        ASSERT_TRUE(customer->trimmerAnim);
        // The animator must sit on the copy itself, not on a child or on the customer's body.
        EXPECT_EQ(customer->razorAnim->gameObject(), customer->Razor.Get());
        EXPECT_EQ(customer->trimmerAnim->gameObject(), customer->trimmer.Get());
        ASSERT_NE(Controller(customer->razorAnim->controller), nullptr);
        ASSERT_NE(Controller(customer->trimmerAnim->controller), nullptr);
        // FindState returns a negative index for an unknown name, hence the comparison with 0 here
        // and below.
        EXPECT_GE(Controller(customer->razorAnim->controller)->layers[0].FindState("RazorAnimation"), 0);
        EXPECT_GE(Controller(customer->trimmerAnim->controller)->layers[0].FindState("TrimmerAnimation"), 0);

        // Hair comes off piece by piece, brows one at a time: distinct, visible pieces.
        std::set<GameObject*> pieces;
        EXPECT_GE(customer->hairPartsToRemove.size(), 3u);
        EXPECT_EQ(customer->eyeBrowPartsToRemove.size(), 2u);
        for (const auto* list : {&customer->hairPartsToRemove, &customer->eyeBrowPartsToRemove})
            for (const Ref<GameObject>& piece : *list) {
                ASSERT_TRUE(piece);
                EXPECT_TRUE(piece->activeSelf()) << piece->name;
                EXPECT_NE(piece->GetComponent<MeshRenderer>(), nullptr) << piece->name;
                EXPECT_EQ(piece->transform().parent(), &Child(c, kHead)->transform()) << piece->name;
                pieces.insert(piece.Get());
            }
        // The set drops repeats, so a piece listed twice, or listed as both hair and brow, makes
        // the count fall short. Three hair pieces and two brows must give five.
        EXPECT_EQ(pieces.size(), customer->hairPartsToRemove.size() + 2);

        // The scanner sweeps between the two corners; the carrier waits for the scan to switch it on.
        ASSERT_TRUE(customer->minPosition);
        ASSERT_TRUE(customer->maxPosition);
        // Local positions are compared, so the result does not depend on where the customer
        // stands. The first corner must be the one with the smaller x and y.
        const Vec3 lo = customer->minPosition->transform().localPosition;
        const Vec3 hi = customer->maxPosition->transform().localPosition;
        EXPECT_LT(lo.x, hi.x);
        EXPECT_LT(lo.y, hi.y);
        EXPECT_GT(hi.y, 1.5f);
        EXPECT_GT(hi.z, 0.2f) << "the sweep runs in front of the body";
        auto* carrier = customer->maxPosition->GetComponent<Animator>();
        ASSERT_NE(carrier, nullptr);
        EXPECT_FALSE(carrier->enabled());
        ASSERT_NE(Controller(carrier->controller), nullptr);
        EXPECT_GE(Controller(carrier->controller)->layers[0].FindState("Scanning"), 0);
        // Only one customer is in the world at a time: this one goes before the next is spawned on
        // the same spot.
        world.Destroy(c);
        world.Step();
    }
    EXPECT_EQ(sexes.size(), 2u) << "men and women both";
}

TEST_F(CustomerContent, ControllerHasTheNamedStatesAndParameters) {
    const AnimatorController* controller = Controller("Customer");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->layers.size(), 1u);
    const AnimatorLayer& layer = controller->layers[0];
    for (const std::string& state : kStates) {
        int i = layer.FindState(state);
        ASSERT_GE(i, 0) << state;
        EXPECT_NE(layer.states[size_t(i)].clip, nullptr) << state;
    }
    // The name lookups below cast the result of FindState straight to an index. That holds because
    // the loop above has asserted each of those states; a state added below must be in kStates
    // too.
    EXPECT_EQ(layer.states[size_t(layer.defaultState)].name, "Breathing Idle");
    for (const char* parameter : {"KnockOut", "Hit"}) {
        int p = controller->FindParameter(parameter);
        ASSERT_GE(p, 0) << parameter;
        // The knock-out and hit tests drive both parameters with SetBool, so the type matters as
        // well as the name.
        EXPECT_EQ(controller->parameters[size_t(p)].type, AnimatorParameterType::Bool) << parameter;
    }
    // The in-place cycles loop; the reactions play once and end on their return step.
    for (const char* state : {"Breathing Idle", "Walking (In-Place)", "Happy Walk", "Sad Walk (In-Place)",
                              "Wave_Hand1", "Talk", "RocketBag"})
        EXPECT_TRUE(layer.states[size_t(layer.FindState(state))].Loops()) << state;
    // A reaction state with the events its clip must carry near its end. DrunkMeter has two, as
    // its clip has to call both return steps.
    struct Ending {
        const char* state;
        std::vector<std::string> calls;
    };
    for (const Ending& e :
         {Ending{"Chicken Dance", {"ReturnHeadPhone"}}, Ending{"FaceLock", {"ReturnFacelock"}},
          Ending{"HorseFace", {"ReturnHorseFace"}},
          Ending{"DrunkMeter", {"ReturnDrunkMeter", "ReturnFeverCheck"}}, Ending{"Helmet", {"ReturnHelmet"}},
          Ending{"InPain", {"OnReactionAnimationCompleted"}}}) {
        const AnimatorState& s = layer.states[size_t(layer.FindState(e.state))];
        EXPECT_FALSE(s.Loops()) << e.state;
        for (const std::string& call : e.calls) {
            auto it = std::find_if(s.clip->events.begin(), s.clip->events.end(),
                                   [&](const AnimationEvent& ev) { return ev.function == call; });
            // Asserted rather than expected, because the next line dereferences the iterator.
            ASSERT_NE(it, s.clip->events.end()) << e.state << " " << call;
            // The call must fall in the last tenth of the clip: in one of 2 s, later than 1.8 s.
            EXPECT_GT(it->time, 0.9f * s.clip->length) << e.state << " " << call;
        }
    }
    // Every event any customer clip fires is an operation of Customer.
    for (const AnimatorState& s : layer.states)
        for (const AnimationEvent& ev : s.clip->events)
            EXPECT_TRUE(kReturnSteps.count(ev.function)) << ev.function;
}

TEST_F(CustomerContent, EveryStatePlaysOnEveryTemplateWithoutMissingJoints) {
    for (const std::string& name : kTemplates) {
        SCOPED_TRACE(name);
        GameObject* c = Spawn(name);
        ASSERT_NE(c, nullptr);
        auto* animator = c->GetComponent<Animator>();
        world.Step();
        for (const std::string& state : kStates) {
            animator->Play(state);
            // A short step first, so the name is read while the state is still playing; a reaction
            // that had ended could already have moved on.
            world.Advance(0.1);
            EXPECT_EQ(animator->GetCurrentStateName(0), state);
            // Together with the 0.1 s above this passes the end of the clip, so events placed near
            // the end have fired before the log is read.
            world.Advance(animator->GetCurrentAnimatorStateInfo(0).length);
        }
        for (const std::string& w : Warnings()) {
            // Return steps still being written answer nothing yet; nothing else may warn.
            bool pendingStep = w.find("no component answers the animation event") != std::string::npos;
            EXPECT_TRUE(pendingStep) << w;
        }
        world.Destroy(c);
        world.Step();
        // Without this, warnings from one template would be counted against the next as well.
        Log::Clear();
    }
}

TEST_F(CustomerContent, WalkSwingsTheLegsOppositeAndBobs) {
    // The least angle, in degrees, between a thigh's two extremes. The sad walk is allowed a much
    // smaller swing than the happy one.
    struct Walk {
        const char* state;
        float minSwing;
    };
    for (Walk walk :
         {Walk{"Walking (In-Place)", 35}, Walk{"Happy Walk", 45}, Walk{"Sad Walk (In-Place)", 18}}) {
        SCOPED_TRACE(walk.state);
        GameObject* c = Spawn("Customer_2");
        ASSERT_NE(c, nullptr);
        auto* animator = c->GetComponent<Animator>();
        animator->Play(walk.state);
        world.Step();
        // Read after the step that follows Play, so it is the length of the walk just started. For
        // these looping states one length is one full stride of both legs.
        const float period = animator->GetCurrentAnimatorStateInfo(0).length;
        Transform& left = Child(c, kLeftThigh)->transform();
        Transform& right = Child(c, kRightThigh)->transform();
        Transform& hips = Child(c, "Hips")->transform();
        std::vector<Quat> l, r;
        std::vector<float> y;
        // Samples first and advances after, so the four entries lie at 0, 1/4, 1/2 and 3/4 of a
        // stride.
        for (int i = 0; i < 4; ++i) {
            l.push_back(left.localRotation);
            r.push_back(right.localRotation);
            y.push_back(hips.localPosition.y);
            world.Advance(period / 4);
        }
        // A quarter of a stride apart the legs are at full swing each way; half a stride later swapped.
        EXPECT_GT(AngleBetween(l[1], l[3]), walk.minSwing);
        // Entries 1 and 3 are half a stride apart. The left thigh must differ from itself between
        // them, and from the right thigh at the same moment.
        EXPECT_GT(AngleBetween(l[1], r[1]), walk.minSwing);
        // The right thigh must repeat, half a stride later, what the left one did, to within 3
        // degrees.
        EXPECT_LT(AngleBetween(l[1], r[3]), 3.0f);
        // The hips must rise and fall by more than 0.008 over the four samples, so a walk that
        // only swings the legs fails.
        EXPECT_GT(*std::max_element(y.begin(), y.end()) - *std::min_element(y.begin(), y.end()), 0.008f);
        // In place: the walk never moves the customer itself.
        EXPECT_NEAR(c->transform().position().z, kReadySpot.z, 1e-4f);
        world.Destroy(c);
        world.Step();
    }
}

// The waits add up from the moment the flag is set: falling at 0.1 s, on the ground at 1.3 s, flag
// cleared at 3.0 s, still down at 3.3 s, getting up at 3.8 s, idle at 5.7 s. Changing one wait
// shifts all the later checks.
TEST_F(CustomerContent, KnockOutFallsBackStaysDownAndGetsUpOnceCleared) {
    GameObject* c = Spawn("Customer_0");
    ASSERT_NE(c, nullptr);
    auto* animator = c->GetComponent<Animator>();
    world.Step();
    Transform& head = Child(c, kHead)->transform();
    // Taken before the flag is set, as the height the head must come back to at the end.
    const float standingHead = head.position().y;

    // The bare-hand punch: the flag goes up, and its reset clears it 3 s later.
    animator->SetBool("KnockOut", true);
    world.Advance(0.1);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Knocked Out");
    world.Advance(1.2);
    EXPECT_LT(head.position().y, 0.45f) << "lies on the ground";
    // With the ready spot at z -4.5 the head must end up beyond -5.5.
    EXPECT_LT(head.position().z, kReadySpot.z - 1.0f) << "fell backwards, away from the guard";
    world.Advance(1.7);
    animator->SetBool("KnockOut", false);
    world.Advance(0.3);  // 3.3 s in: still down until the fall has played out
    EXPECT_EQ(animator->GetCurrentStateName(0), "Knocked Out");
    world.Advance(0.5);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Getting Up");
    world.Advance(1.9);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Breathing Idle");
    EXPECT_NEAR(head.position().y, standingHead, 0.05f);
}

TEST_F(CustomerContent, KnockOutWithNoResetLetsGoOfTheFlagOnceDown) {
    // A strike tool sets the flag and nothing clears it: the fall does, so the idle pose the return
    // step plays does not knock the customer down again.
    GameObject* c = Spawn("Customer_3");
    ASSERT_NE(c, nullptr);
    auto* animator = c->GetComponent<Animator>();
    world.Step();
    animator->SetBool("KnockOut", true);
    // The flag must still be set at 3.0 s and be gone at 3.3 s although the test never clears it,
    // so the letting go is pinned to that gap.
    world.Advance(3.0);
    EXPECT_TRUE(animator->GetBool("KnockOut"));
    world.Advance(0.3);
    EXPECT_FALSE(animator->GetBool("KnockOut"));
    // At 5.3 s the customer must be idle again; a flag still set would have started another fall.
    world.Advance(2.0);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Breathing Idle");
}

TEST_F(CustomerContent, HitFlagPlaysTheForwardHitReactionAndSettlesBack) {
    GameObject* c = Spawn("Customer_4");
    ASSERT_NE(c, nullptr);
    auto* animator = c->GetComponent<Animator>();
    world.Step();
    Transform& head = Child(c, kHead)->transform();
    // A copy, not a reference, so it keeps the pose from before the hit while the joint moves on.
    const Quat still = head.localRotation;
    animator->SetBool("Hit", true);
    world.Advance(0.15);
    EXPECT_EQ(animator->GetCurrentStateName(0), "HitReaction_Forward");
    EXPECT_GT(AngleBetween(still, head.localRotation), 15.0f) << "the head snaps back";
    // Clearing the flag must not cut the reaction short: it still plays at 0.85 s and has given
    // way to the idle state by 1.25 s.
    animator->SetBool("Hit", false);
    world.Advance(0.7);
    EXPECT_EQ(animator->GetCurrentStateName(0), "HitReaction_Forward");
    world.Advance(0.4);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Breathing Idle");
}

}  // namespace
}  // namespace vr
