#pragma once
// A bare world with the tween system, stepped in 1/60 s frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"

namespace vr::testing {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() { tweens = world.AddSystem<TweenSystem>(); }

    GameObject* Make(const std::string& name, Vec3 at = Vec3{0}) {
        GameObject* go = world.CreateObject(name);
        go->transform().localPosition = at;
        return go;
    }
    void Frames(int n) { world.AdvanceFrames(n); }
    // Records a callback's name into `log`.
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& s : log) n += s == what;
        return n;
    }

    World world;
    TweenSystem* tweens = nullptr;
    std::vector<std::string> log;
};

}  // namespace vr::testing
