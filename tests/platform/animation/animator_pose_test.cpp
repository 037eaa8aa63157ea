// The pose an Animator writes, checked bit for bit against the plain samplers: channels that share
// key times are located together, and a pose whose inputs repeat is reused, so both must give what
// sampling every channel afresh gives.
#include <cstring>
#include <string>
#include <vector>

#include "animation_fixture.h"
#include "platform/animation/animation_clip.h"
#include "platform/core/game_object.h"

namespace vr::test {
namespace {

// Bones below the animated body; the clip gives some of them the same key times (so they share a
// place among the keys) and some times of their own, a step track, a scaled bone, a bone whose
// neighbouring keys are close enough to be mixed linearly.
const char* kRigClip = R"({"length": 1.5, "loop": true, "tracks": [
    {"path": "", "position": [[0, 0, 0, 0], [0.5, 1, 0.25, 0], [1, 2, 0, 0], [1.5, 0, 0, 0]],
     "rotation": [[0, 0, 0, 0], [0.5, 0, 40, 0], [1, 0, 80, 0], [1.5, 0, 0, 0]]},
    {"path": "Spine", "rotation": [[0, 5, 0, 0], [0.5, -5, 10, 2], [1, 5, 0, 0], [1.5, 5, 0, 0]]},
    {"path": "Spine/Head", "rotation": [[0, 0, 0, 0], [0.7, 0, 170, 0], [1.5, 0, -20, 30]],
     "scale": [[0, 1, 1, 1], [0.7, 1.5, 1, 1], [1.5, 1, 1, 1]]},
    {"path": "LeftArm", "rotation": [[0, 30, 0, 0], [0.4, 30.001, 0, 0], [0.45, -30, 0, 0], [1.5, 30, 0, 0]]},
    {"path": "RightArm", "step": true, "rotation": [[0, 0, 0, 0], [0.5, 0, 40, 0], [1, 0, 80, 0], [1.5, 0, 0, 0]],
     "position": [[0, 0, 1, 0], [0.75, 0, 2, 0]]}]})";

const char* kHoldClips[][2] = {
    {"RaiseOnce",
     R"({"length": 1, "tracks": [{"path": "Spine", "rotation": [[0, 0, 0, 0], [1, 0, 60, 0]]}]})"},
    {"LowerOnce",
     R"({"length": 1, "tracks": [{"path": "Spine", "rotation": [[0, 0, 0, 0], [1, 0, -60, 0]]}]})"},
};

const char* kRigController = R"({"defaultState": "Rig",
  "states": [{"name": "Rig", "clip": "Rig"}, {"name": "Raise", "clip": "RaiseOnce"},
             {"name": "Lower", "clip": "LowerOnce"}, {"name": "Reach", "clip": "Reach"}]})";

const char* kReachClip = R"({"length": 1, "loop": true, "tracks": [
    {"path": "Spine/Head/Hand", "position": [[0, 0, 0, 0], [1, 0, 3, 0]]}]})";

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class AnimatorPoseTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        ASSERT_TRUE(system->library().AddClipText(kRigClip, "animation/clips/Rig.json"))
            << system->library().errors().back();
        ASSERT_TRUE(system->library().AddClipText(kReachClip, "animation/clips/Reach.json"));
        for (auto& clip : kHoldClips)
            ASSERT_TRUE(
                system->library().AddClipText(clip[1], std::string("animation/clips/") + clip[0] + ".json"));
        ASSERT_TRUE(system->library().AddControllerText(kRigController, "animation/controllers/Rig.json"));
        spine = &world.CreateObject("Spine", &body->transform())->transform();
        head = &world.CreateObject("Head", spine)->transform();
        world.CreateObject("LeftArm", &body->transform());
        world.CreateObject("RightArm", &body->transform());
        animator->controller = "Rig";
    }

    // Every channel of the clip on the body's bones must be the plain sample at `clipTime`.
    void ExpectPlainSamples(const AnimationClip& clip, float clipTime, const std::string& when) {
        for (const ClipTrack& track : clip.tracks) {
            Transform* t = track.path.empty() ? &body->transform() : body->transform().Find(track.path);
            ASSERT_NE(t, nullptr) << track.path;
            if (!track.position.empty()) {
                EXPECT_TRUE(SameBits(t->localPosition, SampleKeys(track.position, clipTime, track.step)))
                    << track.path << " position " << when;
            }
            if (!track.rotation.empty()) {
                EXPECT_TRUE(SameBits(t->localRotation, SampleKeys(track.rotation, clipTime, track.step)))
                    << track.path << " rotation " << when;
            }
            if (!track.scale.empty()) {
                EXPECT_TRUE(SameBits(t->localScale, SampleKeys(track.scale, clipTime, track.step)))
                    << track.path << " scale " << when;
            }
        }
    }

    Transform* spine = nullptr;
    Transform* head = nullptr;
};

TEST_F(AnimatorPoseTest, EveryChannelIsThePlainSampleToTheBit) {
    auto clip = system->library().Clip("Rig");
    ASSERT_TRUE(clip);
    // Uneven steps, a long one that skips keys, and one that lands on a key exactly.
    std::vector<float> steps;
    for (int i = 0; i < 140; ++i) steps.push_back(i % 17 == 0 ? 0.31f : 0.0123f + 0.001f * float(i % 5));
    steps.push_back(0.0f);
    double time = 0;
    animator->Update(0);
    ExpectPlainSamples(*clip, ClipTime(clip->length, true, time), "at the start");
    for (size_t i = 0; i < steps.size(); ++i) {
        animator->Update(steps[i]);
        time += steps[i];
        ExpectPlainSamples(*clip, ClipTime(clip->length, true, time), "after step " + std::to_string(i));
    }
}

TEST_F(AnimatorPoseTest, APoseHeldStillIsStillWrittenAndFollowsTheState) {
    animator->Play("Raise");
    animator->Update(2.0f);  // long past the end: the clip holds its last key
    const Quat raised = spine->localRotation;
    EXPECT_GT(AngleBetween(raised, Quat(1, 0, 0, 0)), 50.0f);

    // Something else turns the bone; the held pose is written over it on the next frame.
    spine->localRotation = Quat(1, 0, 0, 0);
    animator->Update(0.1f);
    EXPECT_TRUE(SameBits(spine->localRotation, raised));

    // Another state at the very same clip time holds a different pose.
    animator->Play("Lower", -1, 1.0f);
    animator->Update(0.1f);
    auto lower = system->library().Clip("LowerOnce");
    EXPECT_TRUE(SameBits(spine->localRotation, SampleKeys(lower->tracks[0].rotation, 1.0f, false)));
    EXPECT_GT(AngleBetween(spine->localRotation, raised), 100.0f);
}

TEST_F(AnimatorPoseTest, ARebindPosesChildrenThatWereMissingBefore) {
    animator->Play("Reach");
    animator->Update(0.5f);
    EXPECT_EQ(LogLines(LogLevel::Warning, "no child 'Spine/Head/Hand'"), 1);

    // The hand arrives; the state's time is the same as before the rebind would make it again.
    Transform* hand = &world.CreateObject("Hand", head)->transform();
    animator->Rebind();
    animator->Play("Reach", -1, 0.5f);
    animator->Update(0);
    EXPECT_TRUE(SameBits(hand->localPosition, Vec3(0, 1.5f, 0)))
        << hand->localPosition.x << " " << hand->localPosition.y << " " << hand->localPosition.z;
}

TEST_F(AnimatorPoseTest, ABoneDestroyedWhilePlayingIsLeftOutAndTheRestPlayOn) {
    auto clip = system->library().Clip("Rig");
    animator->Update(0.2f);
    world.DestroyImmediate(head->gameObject());
    head = nullptr;
    animator->Update(0.3f);
    const float t = ClipTime(clip->length, true, double(0.2f) + double(0.3f));
    EXPECT_TRUE(SameBits(spine->localRotation, SampleKeys(clip->tracks[1].rotation, t, false)));
    EXPECT_TRUE(SameBits(body->transform().localPosition, SampleKeys(clip->tracks[0].position, t, false)));
}

}  // namespace
}  // namespace vr::test
