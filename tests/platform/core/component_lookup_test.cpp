// GetComponent by concrete type, by base and by a second interface, asked repeatedly: the look-up
// remembers answers per concrete type, so the second and later asks must agree with the first.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace vr {
namespace {

struct Shape : Component {};
struct Box : Shape {};
struct Ball : Shape {};
struct Lamp : Component {};

// A second, non-component base: reached only by a cross cast.
struct Switchable {
    virtual ~Switchable() = default;
    bool on = false;
};
struct Fan : Component, Switchable {
    int padding[3] = {};  // keeps the Switchable part off the object's start
};

class ComponentLookup : public ::testing::Test {
protected:
    World world;
    GameObject* boxObj = world.CreateObject("Box");
    GameObject* ballObj = world.CreateObject("Ball");
    GameObject* mixed = world.CreateObject("Mixed");
    Box* box = boxObj->AddComponent<Box>();
    Ball* ball = ballObj->AddComponent<Ball>();
    Lamp* lamp = mixed->AddComponent<Lamp>();
    Fan* fan = mixed->AddComponent<Fan>();
    Box* mixedBox = mixed->AddComponent<Box>();
};

TEST_F(ComponentLookup, AnswersStayTheSameOnEveryAsk) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(boxObj->GetComponent<Box>(), box);
        EXPECT_EQ(boxObj->GetComponent<Shape>(), box);
        EXPECT_EQ(boxObj->GetComponent<Ball>(), nullptr);
        EXPECT_EQ(ballObj->GetComponent<Box>(), nullptr);
        EXPECT_EQ(ballObj->GetComponent<Shape>(), ball);
        EXPECT_EQ(boxObj->GetComponent<Lamp>(), nullptr);
        // The first match in component order, past ones of other types.
        EXPECT_EQ(mixed->GetComponent<Shape>(), mixedBox);
        EXPECT_EQ(mixed->GetComponent<Component>(), lamp);
    }
}

TEST_F(ComponentLookup, CrossCastFindsTheInterfaceAtItsOwnAddress) {
    for (int round = 0; round < 2; ++round) {
        Switchable* s = mixed->GetComponent<Switchable>();
        ASSERT_EQ(s, static_cast<Switchable*>(fan));
        EXPECT_NE(static_cast<void*>(s), static_cast<void*>(fan));
        EXPECT_EQ(boxObj->GetComponent<Switchable>(), nullptr);
    }
}

TEST_F(ComponentLookup, ListsAndWorldSearchesUseTheSameAnswers) {
    Box* second = boxObj->AddComponent<Box>();
    EXPECT_EQ(boxObj->GetComponents<Shape>(), (std::vector<Shape*>{box, second}));
    EXPECT_EQ(world.FindObjectsOfType<Box>(), (std::vector<Box*>{box, second, mixedBox}));
    EXPECT_EQ(world.FindObjectsOfType<Ball>(), (std::vector<Ball*>{ball}));
    // A component queued for destruction is no longer found.
    world.Destroy(box);
    EXPECT_EQ(boxObj->GetComponent<Shape>(), second);
}

}  // namespace
}  // namespace vr
