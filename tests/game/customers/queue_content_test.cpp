// Content that leaves the queue empty is said at load, naming the object and field, rather than
// showing only as a door nobody comes to.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "platform/core/text_files.h"
#include "tests/game/customers/customer_scene.h"

namespace vr::game {
namespace {

using Json = nlohmann::json;
using testing::CustomerScene;

// One way to break the content: edit changes the CustomerManager component's JSON in place, and
// error is a piece of text that some logged error must contain.
struct QueueCase {
    const char* label;
    std::function<void(Json& manager)> edit;
    const char* error;
};

const std::vector<QueueCase> kQueueCases = {
    {"no templates", [](Json& m) { m["customerPrefabs"] = Json::array(); },
     "object \"CustomerManager\", component CustomerManager, field \"customerPrefabs\": no customer "
     "templates"},
    {"unknown template",
     [](Json& m) {
         // The braces make a JSON array of two strings. The first name is valid, so the error has
         // to name index 1.
         m["customerPrefabs"] = {"Customer_0", "Nobody"};
     },
     "field \"customerPrefabs[1]\": unknown template \"Nobody\""},
    {"no place for the customer to stand", [](Json& m) { m.erase("playerPosition"); },
     "field \"playerPosition\": not set"},
};

// Searches everything logged since the last clear. CustomerScene clears the log as it is built, so
// an error from an earlier case cannot satisfy a later one.
bool ErrorMentions(const std::string& text) {
    for (const LogRecord& r : Log::Records())
        if (r.level == LogLevel::Error && r.text.find(text) != std::string::npos) return true;
    return false;
}

TEST(QueueContent, AQueueThatCannotFillIsAnErrorAtLoad) {
    std::string text;
    ASSERT_TRUE(ReadTextFile(ContentRoot() + "/scenes/gameplay/customers.json", text));
    for (const QueueCase& c : kQueueCases) {
        SCOPED_TRACE(c.label);
        // Parsed anew for each case, so one case's edit does not carry over into the next.
        Json fragment = Json::parse(text);
        Json* manager = nullptr;
        // Looks only in the fragment's first object; if the manager moves to another one, the
        // assertion below stops the test.
        for (Json& comp : fragment["objects"][0]["components"])
            if (comp.value("type", "") == "CustomerManager") manager = &comp;
        ASSERT_NE(manager, nullptr);
        c.edit(*manager);
        // The edited fragment is added under the name of the shipped one before the scene loads,
        // so the load meets the edited version.
        CustomerScene scene(2, {}, [&](GameWorld& world) {
            SceneManager::Of(world)->library().AddScene("gameplay/customers.json", fragment.dump(),
                                                        "scenes/gameplay/customers.json");
        });
        scene.world.Advance(0.1);
        EXPECT_TRUE(ErrorMentions(c.error)) << c.error;
    }
}

TEST(QueueContent, TheShippedQueueLoadsWithoutAnError) {
    CustomerScene scene(2);
    scene.world.Advance(0.1);
    // Covers the load and the first 0.1 s of play, since the log was cleared before both.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_TRUE(scene.manager->firstCustomer);
}

// Waypoints are NextCustomer components; a path to an object without one is an error, not a crash.
TEST(QueueContent, AWaypointPathToAPlainObjectIsRefusedByTheLoader) {
    GameWorld world;
    // The path "A" leads back to the manager's own object, which exists but carries no
    // NextCustomer, so the failure is about the component and not about a missing object.
    LoadResult r = SceneManager::Of(world)->LoadSceneFromString(
        R"({"name":"M","objects":[{"name":"A","components":[{"type":"CustomerManager","customerwaypoints":["A"]}]}]})",
        "M.json");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.message().find("field \"customerwaypoints[0]\""), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("no NextCustomer component"), std::string::npos) << r.message();
}

}  // namespace
}  // namespace vr::game
