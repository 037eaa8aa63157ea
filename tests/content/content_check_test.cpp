// The whole content check over a copy of the shipped content with one thing broken in each case:
// the problem must be reported, naming its file and where in it. The shipped content has none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/content_rules.h"
#include "platform/core/log.h"
#include "platform/scene/content_library.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs the content check over content on disk and looks at the lines it returns. For each broken
// case the shipped content is copied to a temporary directory, one JSON file of the copy is edited
// and written back, and only then does Check build a new world and library over that copy. The
// case passes if a single returned line contains all the strings expected for it. The last test
// runs the same Check on the shipped content and expects no lines.
std::vector<std::string> Check(const std::string& root) {
    GameWorld world;
    // Registered on every call, so no test depends on another having run first. In a run of the
    // whole suite this happens many times in one process, so registering has to bear repeating.
    game::RegisterContentRules();
    ContentLibrary library(root);
    return game::CheckContent(world, library);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// Removes the components of `type` from an object.
void DropComponent(Json& object, const std::string& type) {
    // On an object without "components" this adds a null entry, whose size is 0, and the loop does
    // nothing.
    Json& list = object["components"];
    // Goes from the back because erase moves later elements down: going forward, the element after
    // an erased one would be skipped. The test runs before the decrement, so with three entries i
    // is 2, 1, 0 and never wraps below zero.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i].value("type", "") == type) list.erase(i);
}

// Returns a reference into the document, so assigning through it edits the file's content. If two
// components share the type, the first is taken.
Json& ComponentOf(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c.value("type", "") == type) return c;
    // A case that no longer fits the shipped content fails here, rather than editing nothing and
    // then failing to find its line.
    throw std::runtime_error("no component " + type);
}

// Takes a state out of a controller, with every transition that leads to or from it.
void DropState(Json& controller, const std::string& state) {
    Json& states = controller["states"];
    for (size_t i = states.size(); i-- > 0;)
        if (states[i]["name"] == state) states.erase(i);
    // Left in place, these transitions would name a state that is gone, a second fault beside the
    // one the case is about. A transition without "from" reads as an empty name and is judged by
    // its "to" alone.
    Json& transitions = controller["transitions"];
    for (size_t i = transitions.size(); i-- > 0;)
        if (transitions[i].value("from", "") == state || transitions[i].value("to", "") == state)
            transitions.erase(i);
}

// Takes a parameter out of a controller, with every transition that tests it.
void DropParameter(Json& controller, const std::string& parameter) {
    Json& parameters = controller["parameters"];
    for (size_t i = parameters.size(); i-- > 0;)
        if (parameters[i]["name"] == parameter) parameters.erase(i);
    Json& transitions = controller["transitions"];
    for (size_t i = transitions.size(); i-- > 0;)
        for (const Json& c : transitions[i].value("conditions", Json::array()))
            if (c.value("parameter", "") == parameter) {
                // The loop runs over a copy of the conditions, which value() returns, so c stays
                // valid after its transition is erased.
                transitions.erase(i);
                // Needed once the transition is gone: index i now belongs to the one that followed
                // it, and a second matching condition would erase that one as well.
                break;
            }
}

// Renames the first binding that calls `from`, wherever it sits.
bool RenameBinding(Json& j, const std::string& from, const std::string& to) {
    // The object test comes first because value() throws on anything that is not an object.
    if (j.is_object() && j.contains("target") && j.value("method", "") == from) {
        j["method"] = to;
        return true;
    }
    // A range-for over a plain nlohmann value visits the value itself once, so without this test a
    // string or number would recurse into itself without end.
    if (j.is_structured())
        for (Json& child : j)
            if (RenameBinding(child, from, to)) return true;
    // False tells the caller that nothing was renamed; the menu case asserts on it. Object keys
    // are kept sorted by nlohmann::json, so the first binding is the first in key order, which
    // need not be the first in the file.
    return false;
}

// One case of the table. Its `what` also becomes the test's name, with an underscore for each
// character that is not a letter or digit, and GoogleTest wants those names unique, so two cases
// must differ in more than punctuation.
struct Broken {
    std::string what;
    std::string file;  // under content/
    std::function<void(Json&)> edit;
    std::vector<std::string> expected;  // all in one reported line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Broken.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.what;
}

class BrokenContent : public ::testing::TestWithParam<Broken> {
protected:
    void SetUp() override {
        // The counter separates the cases of one process and the process id separates test
        // processes running side by side. In process 4711 the first two directories end in 4711_0
        // and 4711_1.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("vr_content_check_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A run that died before TearDown may have left a directory of the same name. The copy
        // below does not overwrite, so it would throw on the first file already there.
        fs::remove_all(root_);
        fs::copy(ContentRoot(), root_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Edit(const Broken& b) {
        const fs::path path = root_ / b.file;
        Json doc;  // a file that does not exist yet is made by the edit
        if (fs::exists(path)) {
            std::ifstream in(path);
            in >> doc;
        }
        // For a new file doc is still null here, so the edit has to assign the whole document.
        b.edit(doc);
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before Check opens the file.
        std::ofstream(path) << doc.dump(2);
    }

    fs::path root_;
};

TEST_P(BrokenContent, IsReportedWithItsPlace) {
    const Broken& b = GetParam();
    Log::SetPrintLevel(LogLevel::Off);
    Edit(b);
    const std::vector<std::string> problems = Check(root_.string());
    bool found = false;
    for (const std::string& p : problems) {
        // The strings must all be in the same line: the right place in one line and the right
        // complaint in another do not count. Further lines are allowed, since one edit can upset
        // several objects.
        bool all = true;
        for (const std::string& e : b.expected) all = all && p.find(e) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << "expected a line with all of: " << ::testing::PrintToString(b.expected)
                       << "\ngot:\n"
                       << Joined(problems);
}

// The file edited is often not the file reported. Dropping the parameter KnockOut from
// controllers/Customer.json, for example, must be reported at the Animator of
// templates/Customer_0.json, which is what needs it.
INSTANTIATE_TEST_SUITE_P(
    OneRuleEach, BrokenContent,
    ::testing::Values(
        Broken{"tool without its component",
               "templates/Tool_Razor.json",
               [](Json& doc) { DropComponent(doc["root"], "Razor"); },
               {"templates/Tool_Razor.json: object \"Tool_Razor\": no tool component beside its Item"}},
        // A new template: the table's slots point at the shipped tools' Items.
        Broken{
            "tool without Item",
            "templates/Tool_Spare.json",
            [](Json& doc) {
                // Replaces the null document as a whole. The object has a Razor but no Item, so
                // only the missing Item is at fault.
                doc = Json::parse(R"({"name": "Tool_Spare", "root": {"name": "Tool_Spare", "components": [
                                           {"type": "Razor"}]}})");
            },
            {"templates/Tool_Spare.json: object \"Tool_Spare\": a tool template needs an Item on its root"}},
        Broken{"clip event naming no operation of the animated object",
               "animation/clips/HandsPunch.json",
               [](Json& c) { c["events"][0]["function"] = "ReceiveHit"; },
               {"scenes/gameplay/player.json: object", "component Animator, field \"controller\"",
                "animation/clips/HandsPunch.json", "\"ReceiveHit\""}},
        Broken{
            "unplayed clip event naming no operation at all",
            "animation/clips/ExampleBob.json",
            [](Json& c) { c["events"] = Json::parse(R"([{"time": 0.5, "function": "NoSuchOperation"}])"); },
            {"animation/clips/ExampleBob.json: event \"NoSuchOperation\""}},
        Broken{"item sound missing",
               "templates/Tool_Razor.json",
               [](Json& doc) { ComponentOf(doc["root"], "Item")["throwFx"] = "no_such_sound"; },
               {"templates/Tool_Razor.json: object \"Tool_Razor\", component Item, field \"throwFx\"",
                "no sound \"no_such_sound\""}},
        Broken{"voice line missing",
               "templates/Tool_Razor.json",
               [](Json& doc) { ComponentOf(doc["root"], "Razor")["UsedResponse_Female"] = "no_such_voice"; },
               {"component Razor, field \"UsedResponse_Female\"", "no sound \"no_such_voice\""}},
        Broken{"customer cry missing",
               "templates/Customer_0.json",
               [](Json& doc) { ComponentOf(doc["root"], "Customer")["hurtSounds"].push_back("no_such_cry"); },
               {"templates/Customer_0.json: object \"Customer_0\", component Customer, field \"hurtSounds\"",
                "no_such_cry"}},
        // Most "click" fields are left to the component's default, which must be a sound too.
        Broken{"default sound missing",
               "sounds/sounds.json",
               [](Json& s) { s.erase("click"); },
               {"field \"clickSoundClick\"", "no sound \"click\""}},
        Broken{"sound recipe does not parse",
               "sounds/sounds.json",
               [](Json& s) { s["pick"]["duration"] = "long"; },
               {"sounds/sounds.json", "\"pick\""}},
        Broken{"clip does not parse",
               "animation/clips/CustomerWalk.json",
               [](Json& c) { c["length"] = "long"; },
               {"animation/clips/CustomerWalk.json", "'length'"}},
        Broken{"controller state naming a missing clip",
               "animation/controllers/Hands.json",
               [](Json& c) { c["states"][0]["clip"] = "NoSuchClip"; },
               {"animation/controllers/Hands.json", "unknown clip 'NoSuchClip'"}},
        Broken{"customer controller without KnockOut",
               "animation/controllers/Customer.json",
               [](Json& c) { DropParameter(c, "KnockOut"); },
               {"templates/Customer_0.json: object \"Customer_0\", component Animator, field \"controller\"",
                "no parameter \"KnockOut\""}},
        Broken{"customer controller without a state the code plays",
               "animation/controllers/Customer.json",
               [](Json& c) { DropState(c, "Chicken Dance"); },
               {"templates/Customer_3.json: object \"Customer_3\", component Animator",
                "no state \"Chicken Dance\""}},
        Broken{"razor controller without its sweep",
               "animation/controllers/CustomerRazor.json",
               [](Json& c) { DropState(c, "RazorAnimation"); },
               {"templates/Customer_0.json: object \"Customer_0/Hips/Spine/Chest/Neck/Head/Razor\", "
                "component Animator",
                "no state \"RazorAnimation\""}},
        // The loader checks bindings; the check must still reach the menu's fragments.
        Broken{"button binding naming no operation",
               "scenes/menu/main.json",
               [](Json& f) { ASSERT_TRUE(RenameBinding(f, "OpenModeSelection", "OpenNowhere")); },
               {"scenes/menu/main.json: object", "has an operation \"OpenNowhere\""}},
        Broken{"customer without Customer",
               "templates/Customer_2.json",
               [](Json& doc) { DropComponent(doc["root"], "Customer"); },
               {"templates/Customer_2.json: object \"Customer_2\": no Customer component"}},
        Broken{
            "customer queue without templates",
            "scenes/gameplay/customers.json",
            [](Json& f) {
                // The field stays present but empty, unlike the playerPosition case below, which
                // erases its field. Both count on CustomerManager sitting on the fragment's first
                // object.
                ComponentOf(f["objects"][0], "CustomerManager")["customerPrefabs"] = Json::array();
            },
            {"scenes/gameplay/customers.json: object \"CustomerManager\", component CustomerManager, field "
             "\"customerPrefabs\": no customer templates"}},
        Broken{"customer queue naming a template that is not a customer",
               "scenes/gameplay/customers.json",
               [](Json& f) {
                   // Two plain strings in braces become a JSON array here, not a key with its
                   // value. The first entry is a real customer, so the report has to single out
                   // index 1.
                   ComponentOf(f["objects"][0], "CustomerManager")["customerPrefabs"] = {"Customer_0",
                                                                                         "Tool_Razor"};
               },
               {"field \"customerPrefabs[1]\": \"Tool_Razor\" is not a template with a Customer component"}},
        Broken{"customer queue without a place to stand",
               "scenes/gameplay/customers.json",
               [](Json& f) { ComponentOf(f["objects"][0], "CustomerManager").erase("playerPosition"); },
               {"component CustomerManager, field \"playerPosition\": not set"}},
        Broken{"quest waiting for a tool nobody offers",
               "scenes/gameplay/quests.json",
               [](Json& f) {
                   // Only the first quest of the first package is changed, which is why the
                   // expected field path has index 0 twice.
                   ComponentOf(f["objects"][0],
                               "AC_QuestManager")["questPackages"][0]["quests"][0]["requiredItem"] =
                       "BaseBall";
               },
               {"scenes/gameplay/quests.json: object \"QuestManager\", component AC_QuestManager, field "
                "\"questPackages[0].quests[0].requiredItem\"",
                "\"BaseBall\""}}),
    [](const ::testing::TestParamInfo<Broken>& p) {
        std::string n = p.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "tool without
        // Item" becomes "tool_without_Item". The cast matters because isalnum is undefined for
        // negative char values.
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Also the footing for the cases above: as the unedited content gives no lines, a line reported
// there comes from the edit.
TEST(ShippedContent, HasNoProblems) {
    Log::SetPrintLevel(LogLevel::Off);
    const std::vector<std::string> problems = Check(ContentRoot());
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
}  // namespace vr
