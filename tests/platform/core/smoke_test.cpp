/*
 * Builds a world and checks that a created object keeps its name.
 */
#include <gtest/gtest.h>
#include "platform/core/world.h"
using namespace vr;
TEST(CoreSmoke, Builds) { World w; auto* g = w.CreateObject("a"); EXPECT_EQ(g->name, "a"); }
