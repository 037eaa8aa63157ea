// Field values: how content spells them, and writing them back.
#include <gmock/gmock.h>

#include <glm/gtc/epsilon.hpp>

#include "tests/platform/scene/fixture.h"

namespace vr::scenetest {
namespace {

// Resolves full paths in a world and collects errors.
class WorldContext : public ReadContext {
public:
    // Keeps only a reference, so the world must outlive the context.
    explicit WorldContext(World& w) : world_(w) {}
    GameObject* ResolvePath(const std::string& path) override { return world_.Find(path); }
    // Errors are gathered instead of thrown, so reading goes on past a bad field and a test can
    // check the whole list afterwards.
    void Error(const std::string& field, const std::string& message) override {
        errors.push_back(field + ": " + message);
    }
    std::vector<std::string> errors;

private:
    World& world_;
};

// Reads one field "v" of type T from JSON text.
template <class T>
T ReadOne(const std::string& value, T start = T{}) {
    // The world is empty, so this helper suits plain values; a reference to an object would have
    // nothing to resolve to.
    World world;
    WorldContext ctx(world);
    // The text is pasted in as it stands, so a string value must bring its own quotes: "\"Angry\""
    // gives {"v": "Angry"}.
    Json j = Json::parse("{\"v\": " + value + "}");
    FieldReader r(j, ctx);
    // Reads in place into the by-value parameter, which is then returned; whatever the reader
    // leaves untouched keeps the caller's start value.
    r("v", start);
    EXPECT_TRUE(ctx.errors.empty()) << value << ": " << (ctx.errors.empty() ? "" : ctx.errors[0]);
    return start;
}

struct ColourCase {
    const char* json;
    Color expected;
};

TEST(Fields, ColoursFromArraysAndHex) {
    // Three numbers leave alpha at 1. Each hex pair is divided by 255: 80 is 128, giving about
    // 0.502, and a fourth pair is alpha, so 40 is 64, about 0.251. Upper and lower case digits
    // read alike.
    const ColourCase cases[] = {
        {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}},
        {"[0, 0, 0, 0.5]", {0, 0, 0, 0.5f}},
        {"\"#FF8000\"", {1, 128 / 255.0f, 0, 1}},
        {"\"#ff800040\"", {1, 128 / 255.0f, 0, 64 / 255.0f}},
    };
    for (const auto& c : cases) {
        Color got = ReadOne<Color>(c.json);
        EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.json;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.json;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.json;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.json;
    }
}

TEST(Fields, EnumsByNameOrNumber) {
    EXPECT_EQ(ReadOne<Mood>("\"Angry\""), Mood::Angry);
    // A number selects the enum value directly, and the next line shows that names and numbers may
    // be mixed within one list.
    EXPECT_EQ(ReadOne<Mood>("1"), Mood::Tipsy);
    EXPECT_EQ(ReadOne<std::vector<Mood>>("[\"Tipsy\", 0]"), (std::vector<Mood>{Mood::Tipsy, Mood::Calm}));
}

TEST(Fields, VectorsNumbersAndRotations) {
    EXPECT_EQ(ReadOne<Vec2>("[1, 2]"), Vec2(1, 2));
    EXPECT_EQ(ReadOne<Vec3>("[1, 2.5, -3]"), Vec3(1, 2.5f, -3));
    EXPECT_EQ(ReadOne<Vec4>("[1, 2, 3, 4]"), Vec4(1, 2, 3, 4));
    // Written with a decimal point but without a fraction, so it still counts as a whole number;
    // 2.5 for an int is an error.
    EXPECT_EQ(ReadOne<int>("3.0"), 3);
    EXPECT_DOUBLE_EQ(ReadOne<double>("0.125"), 0.125);
    EXPECT_EQ(ReadOne<std::vector<int>>("[3, 1, 2]"), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ReadOne<std::vector<bool>>("[true, false]"), (std::vector<bool>{true, false}));
    // Euler degrees, applied Z then X then Y: yaw 90 turns forward onto +X, pitch 90 onto -Y.
    Quat yaw = ReadOne<Quat>("[0, 90, 0]");
    EXPECT_TRUE(glm::all(glm::epsilonEqual(yaw * kForward, Vec3(1, 0, 0), 1e-5f)));
    // This pins the order of the turns. Pitch first takes forward onto -Y, and the yaw about Y
    // then leaves it there. Yaw first would take forward onto +X, where a pitch about X would
    // leave it, and the check would fail.
    Quat both = ReadOne<Quat>("[90, 90, 0]");
    EXPECT_TRUE(glm::all(glm::epsilonEqual(both * kForward, Vec3(0, -1, 0), 1e-5f)));
}

TEST(Fields, AbsentFieldsKeepTheirDefaultsAndNullClearsAReference) {
    World world;
    GameObject* go = world.CreateObject("Thing");
    Everything e;
    // Set beforehand so that the null in the JSON has something to clear; a null treated like an
    // absent field would leave this reference in place.
    e.target = Ref<GameObject>(go);
    WorldContext ctx(world);
    // Count and label are missing here, so the 7 and "default" expected below are the struct's own
    // defaults. The same rule holds one level down: spot gives a label but no offset.
    Json j = Json::parse(R"({"speed": 4, "target": null, "spot": {"label": "door"}})");
    FieldReader r(j, ctx);
    Everything::Fields(r, e);
    EXPECT_TRUE(ctx.errors.empty());
    EXPECT_FLOAT_EQ(e.speed, 4);
    EXPECT_EQ(e.count, 7);
    EXPECT_EQ(e.label, "default");
    EXPECT_FALSE(e.target);
    EXPECT_EQ(e.spot.label, "door");
    EXPECT_EQ(e.spot.offset, Vec3(0, 0, 0));
}

TEST(Registry, MethodsAndFieldsAreDetectedAndRegisteringTwiceIsHarmless) {
    RegisterTestComponents();
    RegisterTestComponents();
    // Looked up after the second registration, so the counts below would show a method that had
    // been added again under another entry.
    const ComponentType* lamp = ComponentTypes::Get().ByName("Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_EQ(lamp->methods.size(), 1u);
    EXPECT_EQ(lamp->methods.count("TurnOn"), 1u);
    EXPECT_EQ(lamp->methodsWithArg.count("Say"), 1u);
    // The pointers are compared, so both lookups must lead to the same record and not to equal
    // copies.
    EXPECT_EQ(ComponentTypes::Get().ByType(typeid(Lamp)), lamp);

    World world;
    GameObject* go = world.CreateObject("Post");
    // The factory in the type record makes the component and the object takes it in; the cast
    // proves that the name "Lamp" really creates a Lamp.
    auto* made = dynamic_cast<Lamp*>(go->AddComponentInstance(lamp->create()));
    ASSERT_TRUE(made);
    EXPECT_TRUE(go->SendMessage("TurnOn"));
    EXPECT_EQ(made->switchedOn, 1);
    // Operations with an argument sit in a table of their own and are called here straight from
    // it, with the component passed in.
    lamp->methodsWithArg.at("Say")(*made, "hello");
    EXPECT_EQ(made->lastWord, "hello");

    // A type with neither Fields nor Methods still creates, reads and writes (nothing).
    const ComponentType* marker = ComponentTypes::Get().ByName("Marker");
    ASSERT_TRUE(marker && marker->create && marker->read && marker->write);
    EXPECT_TRUE(marker->methods.empty());
}

// The values make a full round trip: scene JSON into a live component, the component through
// FieldWriter into JSON, and that JSON into a bare copy. A field added to Everything needs a value
// in the scene and a comparison at the end, or its loss on the way would go unnoticed.
TEST_F(SceneTest, WrittenFieldsReadBackToTheSameValues) {
    LoadResult r = Load(R"({"name": "S", "objects": [
        {"name": "Street", "children": [{"name": "Post", "components": [{"type": "Lamp"}]}]},
        {"name": "User", "components": [{"type": "Everything",
            "flag": true, "count": -3, "speed": 2.5, "precise": 0.1, "label": "bouncer", "mood": "Angry",
            "size": [1, 2], "offset": [3, 4, 5], "weights": [0.1, 0.2, 0.3, 0.4], "turn": [10, 45, 0],
            "tint": "#336699", "target": "Street/Post", "lamp": "Street/Post",
            "onUse": [{"target": "Street/Post", "method": "Say", "arg": "open"}],
            "numbers": [4, 5], "moods": ["Tipsy"], "targets": ["Street", null],
            "spot": {"label": "door", "marker": "Street"}, "spots": [{"label": "a"}, {"offset": [0, 1, 0]}]}]}
    ]})");
    ASSERT_TRUE(r.ok()) << r.message();
    auto* src = Get<Everything>("User");
    const ComponentType* type = ComponentTypes::Get().ByName("Everything");
    // Made without a root, the writer gives paths from the top of the world, which is what
    // WorldContext resolves when reading back.
    FieldWriter w;
    type->write(*src, w);
    const Json& out = w.result();
    EXPECT_EQ(out["mood"], "Angry");
    EXPECT_EQ(out["target"], "Street/Post");
    // The scene gave only a path, but the component's type is written too, so the reference stays
    // exact on an object with several matching components.
    EXPECT_EQ(out["lamp"], (Json{{"path", "Street/Post"}, {"component", "Lamp"}}));
    // An empty reference is written as null and keeps its slot, so later entries of a list do not
    // move up.
    EXPECT_EQ(out["targets"][1], nullptr);
    EXPECT_EQ(out["onUse"][0]["arg"], "open");

    Everything copy;
    WorldContext ctx(world);
    FieldReader reader(out, ctx);
    type->read(copy, reader);
    // Must follow the read, which is what asks for the known fields; a key written under a name
    // that the reader does not know would be reported here.
    reader.ReportUnknown();
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors[0];
    EXPECT_EQ(copy.flag, src->flag);
    EXPECT_EQ(copy.count, src->count);
    EXPECT_EQ(copy.speed, src->speed);
    EXPECT_EQ(copy.precise, src->precise);
    EXPECT_EQ(copy.label, src->label);
    EXPECT_EQ(copy.mood, src->mood);
    EXPECT_EQ(copy.size, src->size);
    EXPECT_EQ(copy.offset, src->offset);
    EXPECT_EQ(copy.weights, src->weights);
    // Compared by angle, since turning degrees into a quaternion rounds, and a quaternion and its
    // negative are the same rotation.
    EXPECT_LT(AngleBetween(copy.turn, src->turn), 0.01f);
    EXPECT_EQ(copy.tint, src->tint);
    EXPECT_EQ(copy.target, src->target);
    EXPECT_EQ(copy.lamp, src->lamp);
    ASSERT_EQ(copy.onUse.persistent.size(), 1u);
    EXPECT_EQ(copy.onUse.persistent[0].target, src->onUse.persistent[0].target);
    EXPECT_EQ(copy.onUse.persistent[0].method, "Say");
    EXPECT_EQ(copy.numbers, src->numbers);
    EXPECT_EQ(copy.moods, src->moods);
    EXPECT_EQ(copy.targets, src->targets);
    EXPECT_EQ(copy.spot.marker, src->spot.marker);
    ASSERT_EQ(copy.spots.size(), 2u);
    EXPECT_EQ(copy.spots[0].label, "a");
    EXPECT_EQ(copy.spots[1].offset, Vec3(0, 1, 0));
}

TEST_F(SceneTest, WriterGivesTemplatePathsRelativeToTheRoot) {
    GameObject* root = world.CreateObject("Guest");
    // The inner call runs first and makes Head under Guest, then Hat is made under Head:
    // Guest/Head/Hat.
    GameObject* hat = world.CreateObject("Hat", &world.CreateObject("Head", &root->transform())->transform());
    // Given a root, the writer leaves the root's own name out of paths, so they hold for an
    // instance of any name; the root itself becomes ".".
    FieldWriter w(root);
    EXPECT_EQ(w.Write(Ref<GameObject>(hat)), "Head/Hat");
    EXPECT_EQ(w.Write(Ref<GameObject>(root)), ".");
}

}  // namespace
}  // namespace vr::scenetest
