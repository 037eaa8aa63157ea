#pragma once
// A world with a UI system and one full-screen canvas, plus helpers to place UI objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace vr::uitest {

inline void ExpectRectNear(const Rect& actual, const Rect& expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, tol);
    EXPECT_NEAR(actual.min.y, expected.min.y, tol);
    EXPECT_NEAR(actual.max.x, expected.max.x, tol);
    EXPECT_NEAR(actual.max.y, expected.max.y, tol);
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.random.Seed(7);
        ui = world.AddSystem<UISystem>();
        canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
    }

    // A rectangle pinned by its top-left corner at `pos` (reference pixels) inside `parent`.
    GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* go = world.CreateObject(name, &(parent ? parent : canvas->gameObject())->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    // A button with its own image; `clicks` counts its clicks.
    Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, int& clicks,
                       GameObject* parent = nullptr) {
        GameObject* go = Box(name, pos, size, parent);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    World world;
    UISystem* ui = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace vr::uitest
