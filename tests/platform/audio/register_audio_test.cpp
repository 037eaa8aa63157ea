/*
 * Takes an audio source from its registered type and authored JSON to a sound that plays. The type
 * is looked up by name, creates the component and fills it through a FieldReader; activating the
 * object then starts the clip, and the audio system's recorder shows what was played.
 */
#include "platform/audio/register_audio.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"
#include "platform/scene/field_reader.h"

using namespace vr;

namespace {

// Collects messages so the test can demand that there are none. The authored fields refer to no
// other object, so paths resolve to null.
struct Errors : ReadContext {
    std::vector<std::string> seen;
    GameObject* ResolvePath(const std::string&) override { return nullptr; }
    void Error(const std::string& field, const std::string& message) override {
        seen.push_back(field + ": " + message);
    }
};

TEST(RegisterAudioTest, AnAuthoredSourceLoopsItsClipWhenActivated) {
    RegisterAudioComponents();
    const ComponentType* type = ComponentTypes::Get().ByName("AudioSource");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->methods.count("Play") && type->methods.count("Stop"));

    World world;
    world.AddSystem<AudioSystem>();
    GameObject* go = world.CreateObject("inHandLoop");
    // The object stays inactive until the fields are read, so playOnAwake acts on the authored
    // clip and volume, not on defaults.
    go->SetActive(false);
    auto* source = static_cast<AudioSource*>(go->AddComponentInstance(type->create()));
    const Json authored =
        Json::parse(R"({"clipName": "trimmer_buzz", "loop": true, "playOnAwake": true, "volume": 0.6})");
    Errors errors;
    FieldReader reader(authored, errors);
    type->read(*source, reader);
    reader.ReportUnknown();
    ASSERT_TRUE(errors.seen.empty()) << errors.seen.front();

    go->SetActive(true);
    world.Advance(5);
    EXPECT_TRUE(source->isPlaying());
    const PlayRecord* play = AudioSystem::Of(world).recorder()->Last();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->clip, "trimmer_buzz");
    EXPECT_TRUE(play->loop);
    EXPECT_FLOAT_EQ(play->volume, 0.6f);
}

}  // namespace
