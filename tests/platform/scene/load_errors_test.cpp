// Broken content: every error names where it is and what is wrong, and nothing stays loaded.
#include <gmock/gmock.h>

#include "tests/platform/scene/fixture.h"

namespace vr::scenetest {
namespace {

// One broken scene: what labels it in failure output, json is the whole scene text, and each
// string of mustContain has to occur somewhere in the error message.
struct BadCase {
    const char* what;
    std::string json;
    std::vector<std::string> mustContain;
};

// Two objects most cases build on: a street with a lamp post, and a door without components.
std::string Scene(const std::string& extraObjects) {
    // The comma is added only along with an extra object; left dangling, it would be malformed
    // JSON and hide the error a case is after.
    return R"({"name": "Bad", "objects": [
        {"name": "Street", "children": [{"name": "Post", "components": [{"type": "Lamp"}]}]},
        {"name": "Door"})" +
           (extraObjects.empty() ? "" : ", " + extraObjects) + "]}";
}

// Takes bare "key": value pairs without braces, as they are pasted in behind the component's type.
// The object is called User, the name that the expected messages give.
std::string WithEverything(const std::string& fields) {
    return Scene(R"({"name": "User", "components": [{"type": "Everything", )" + fields + "}]}");
}

// The fixture of SceneTest plus GetParam, which hands each run one BadCase.
class LoadErrors : public SceneTest, public ::testing::WithParamInterface<BadCase> {
public:
protected:
    void SetUp() override {
        // Has to come first: it creates the scene manager whose library is filled below.
        SceneTest::SetUp();
        // All three templates are faulty, yet adding them reports nothing, and cases that place
        // none of them see only their own error. Loop places itself, Cracked lacks a value on its
        // second line, and Guest is well-formed JSON with a string where the Lamp wants a number.
        scenes->library().AddTemplate("Loop", R"({"name": "Loop", "root": {"template": "Loop"}})");
        scenes->library().AddTemplate("Cracked", "{\"name\": \"Cracked\",\n \"root\": {\"name\": }}");
        scenes->library().AddTemplate("Guest", R"({"name": "Guest", "root": {"name": "Guest", "children": [
            {"name": "Hat", "components": [{"type": "Lamp", "brightness": "very"}]}]}})");
    }
};

TEST_P(LoadErrors, NameTheProblemAndLeaveNothingBehind) {
    const BadCase& c = GetParam();
    LoadResult r = Load(c.json);
    ASSERT_FALSE(r.ok()) << c.what;
    // Looks for pieces rather than the whole message, so wording around them may change while
    // place and cause must stay.
    for (const std::string& s : c.mustContain) EXPECT_THAT(r.message(), ::testing::HasSubstr(s)) << c.what;
    EXPECT_TRUE(r.roots.empty());
    // A load is all or nothing: one bad field also takes away Street and Door, which are fine in
    // themselves.
    EXPECT_TRUE(world.Roots().empty()) << "half-loaded: " << c.what;
    // The journal is where the test components note their hooks. It must stay empty, so errors
    // have to be found before the first Awake runs.
    EXPECT_TRUE(Journal().empty()) << "a hook ran for a failed load: " << c.what;
}

// Misspelt keys such as "speeed" and "lable" are the input under test; corrected, those scenes
// would load. Indices in field paths count from 0, so spots[1] is the second entry. Mood has three
// values, 0 to 2, so 3 is the first number out of range. In the malformed scene the stray comma
// follows two spaces, "objects", a colon, a space and a bracket, hence column 15. A float ends
// near 3.4e38: 1e39 still parses as a double and is reported by field, while 9e999 already fails
// in the parser and is reported by line.
const BadCase kBadCases[] = {
    {"unknown component type",
     R"({"name": "Bad", "objects": [{"name": "Door", "components": [{"type": "Nope"}]}]})",
     {"test.json: object \"Door\"", "unknown component type \"Nope\""}},
    {"unknown field of a component",
     WithEverything(R"("speeed": 3)"),
     {"object \"User\", component Everything, field \"speeed\": unknown field"}},
    {"unknown field of an object",
     Scene(R"({"name": "Sign", "positon": [1, 2, 3]})"),
     {"object \"Sign\", field \"positon\": unknown field"}},
    {"a string for a number",
     WithEverything(R"("speed": "fast")"),
     {"field \"speed\": expected a number, got a string"}},
    {"a fraction for a whole number",
     WithEverything(R"("count": 2.5)"),
     {"field \"count\"", "expected a whole number"}},
    {"a number for a flag",
     WithEverything(R"("flag": 1)"),
     {"field \"flag\": expected true or false, got a number"}},
    {"short vector", WithEverything(R"("offset": [1, 2])"), {"field \"offset\": expected 3 numbers, got 2"}},
    {"wrong element in a list",
     WithEverything(R"("numbers": [1, "two"])"),
     {"field \"numbers[1]\": expected a whole number, got a string"}},
    {"unknown enum name",
     WithEverything(R"("mood": "Furious")"),
     {"field \"mood\": unknown value \"Furious\"", "Calm, Tipsy, Angry"}},
    {"enum number out of range", WithEverything(R"("mood": 3)"), {"field \"mood\"", "out of range"}},
    {"bad colour text", WithEverything(R"("tint": "#GG0000")"), {"field \"tint\": expected a colour"}},
    {"path to nothing",
     WithEverything(R"("target": "Street/Nowhere")"),
     {"object \"User\", component Everything, field \"target\": no object at path \"Street/Nowhere\""}},
    {"object lacks the component",
     WithEverything(R"("lamp": "Door")"),
     {"field \"lamp\": object \"Door\" has no Lamp component"}},
    {"object has other components only",
     WithEverything(R"("lamp": "User")"),
     {"field \"lamp\": object \"User\" has no Lamp component"}},
    {"named component missing",
     WithEverything(R"("lamp": {"path": "Street/Post", "component": "Spotlight"})"),
     {"field \"lamp\": object \"Street/Post\" has no Spotlight component"}},
    {"event target missing",
     WithEverything(R"("onUse": [{"target": "Gone", "method": "TurnOn"}])"),
     {"field \"onUse[0].target\": no object at path \"Gone\""}},
    {"event method not registered",
     WithEverything(R"("onUse": [{"target": "Street/Post", "method": "Explode"}])"),
     {"field \"onUse[0].method\"", "no component on \"Street/Post\" has an operation \"Explode\""}},
    {"nested struct field unknown",
     WithEverything(R"("spot": {"lable": "x"})"),
     {"field \"spot.lable\": unknown field"}},
    {"dangling path inside a list of structs",
     WithEverything(R"("spots": [{}, {"marker": "Nope"}])"),
     {"field \"spots[1].marker\": no object at path \"Nope\""}},
    {"duplicate sibling name",
     Scene(R"({"name": "Bar", "children": [{"name": "Stool"}, {"name": "Stool"}]})"),
     {"object \"Bar/Stool\"", "duplicate sibling name \"Stool\""}},
    {"duplicate root name", Scene(R"({"name": "Door"})"), {"duplicate sibling name \"Door\""}},
    {"object without a name", Scene(R"({"tag": "Player"})"), {"needs a name"}},
    {"malformed JSON",
     "{\n  \"name\": \"Bad\",\n  \"objects\": [,]\n}",
     {"test.json: malformed JSON at line 3, column 15"}},
    {"unknown template",
     Scene(R"({"template": "Ghost", "name": "Boo"})"),
     {"object \"Boo\"", "unknown template \"Ghost\""}},
    {"template that places itself", Scene(R"({"template": "Loop"})"), {"places itself", "Loop -> Loop"}},
    {"malformed template",
     Scene(R"({"template": "Cracked"})"),
     {"templates/Cracked.json: malformed JSON at line 2, column"}},
    {"error inside a template names the template file",
     Scene(R"({"template": "Guest", "name": "Bob"})"),
     {"templates/Guest.json: object \"Guest/Hat\", component Lamp, field \"brightness\": expected a number"}},
    {"template instance cannot add components",
     Scene(R"({"template": "Guest", "components": [{"type": "Lamp"}]})"),
     {"field \"components\": unknown field"}},
    {"dontDestroyOnLoad on a child",
     Scene(R"({"name": "Bar", "children": [{"name": "Stool", "dontDestroyOnLoad": true}]})"),
     {"object \"Bar/Stool\"", "only a root object"}},
    {"scene is not an object", "[1, 2]", {"test.json", "expected {\"name\""}},
    // The JSON library throws a range error, not a parse error, for a number no double holds.
    {"number beyond double range",
     "{\n  \"name\": \"Bad\",\n  \"objects\": [{\"name\": \"A\", \"scale\": [9e999, 1, 1]}]\n}",
     {"test.json: malformed JSON at line 3", "9e999"}},
    {"a position no float holds",
     Scene(R"({"name": "Far", "position": [1, 1e39, 0]})"),
     {"object \"Far\", field \"position[1]\": number 1e+39 is too large for a float"}},
    {"a component number no float holds",
     WithEverything(R"("speed": -3e40)"),
     {"component Everything, field \"speed\": number -3e+40 is too large for a float"}},
};

// Each row becomes a test of its own with a new world and library, so another case needs only
// another row.
INSTANTIATE_TEST_SUITE_P(Content, LoadErrors, ::testing::ValuesIn(kBadCases));

TEST_F(SceneTest, EveryErrorOfAFileIsReportedInOnePass) {
    // Three separate mistakes: two strings where numbers belong, and "colour", which is not a
    // field of Everything. Reading must carry on after each one to reach a count of 3.
    LoadResult r = Load(WithEverything(R"("speed": "fast", "count": "many", "colour": [1, 1, 1])"));
    ASSERT_EQ(r.errors.size(), 3u) << r.message();
}

TEST_F(SceneTest, AFailedLoadLeavesEarlierObjectsAloneAndLogsTheError) {
    // Objects that were there before (kept from an earlier scene) survive a failed load.
    GameObject* keeper = world.CreateObject("Keeper");
    // The flag is what lets it outlast the load; objects of an earlier scene without it are
    // cleared even when the new scene fails.
    keeper->dontDestroyOnLoad = true;
    LoadResult r = Load(R"({"name": "Bad", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    EXPECT_FALSE(r.ok());
    // Compares the whole list, so the keeper must still be there and the half-built "A" must not.
    EXPECT_EQ(world.Roots(), std::vector<GameObject*>{keeper});
    // The error goes to the log as well as into the result. The fixture clears the log before each
    // test, so the line found comes from this load.
    EXPECT_TRUE(LoggedError("unknown component type \"Nope\""));
}

}  // namespace
}  // namespace vr::scenetest
