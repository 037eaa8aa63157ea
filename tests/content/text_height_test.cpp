// Every text the scenes can show is readable on a 1280x800 screen: its capital letters at least
// 12 pixels tall. A text's height on screen is its font size times the scale of its canvas for that
// screen and of every scaled box above it, as the UI lays it out; the painter draws DejaVu Sans at
// that pixel size, whose capitals stand 1493 of the 2384 font units the size spans (regular and
// bold alike). Texts made by code (key badges, the controls panel's rows) are measured from the
// sizes their code uses, under the object that holds them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "game/state/controls_panel.h"
#include "platform/input/key_binding.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vr {
namespace {

constexpr Vec2 kScreen{1280, 800};
constexpr float kCapHeightPerPixelSize = 1493.0f / 2384.0f;
constexpr float kMinCapHeight = 12;

// Screen pixels per reference pixel for what `o` draws, as UISystem::Layout maps it; 0 off any canvas.
float ScreenScale(const GameObject& o) {
    float boxes = 1;
    const Canvas* root = nullptr;
    float boxesBelowRoot = 1;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (const Canvas* c = g->GetComponent<Canvas>()) {
            root = c;
            boxesBelowRoot = boxes;  // the root canvas' own scale is not applied
        }
        if (g->GetComponent<RectTransform>()) boxes *= std::abs(t->localScale.y);
    }
    return root ? boxesBelowRoot * root->ScaleFor(kScreen) : 0.0f;
}

struct Measured {
    std::string what;
    float capHeight;
};

std::vector<Measured> MeasureScene(const char* scene) {
    GameWorld world;
    LoadResult loaded = SceneManager::Of(world)->LoadSceneNow(scene);
    EXPECT_TRUE(loaded.ok()) << loaded.message();
    // Measured as authored, before any panel animation scales a box on its way in.
    std::vector<Measured> out;
    auto add = [&](const GameObject& o, const std::string& label, float fontSize) {
        float scale = ScreenScale(o);
        if (scale > 0)
            out.push_back(
                {std::string(scene) + ": " + o.Path() + label, fontSize * scale * kCapHeightPerPixelSize});
    };
    for (Text* t : world.FindObjectsOfType<Text>(true))
        add(*t->gameObject(), " \"" + t->text + "\"", t->fontSize);
    for (KeyBinding* k : world.FindObjectsOfType<KeyBinding>(true))
        if (k->showHint) add(*k->gameObject(), " (key badge)", KeyBinding::kBadgeFontSize);
    for (game::ControlsPanel* p : world.FindObjectsOfType<game::ControlsPanel>(true))
        if (p->rows) add(*p->rows, " (rows)", game::ControlsPanel::kRowFontSize);
    return out;
}

TEST(TextHeight, EveryTextIsAtLeastTwelvePixelsTallAt1280x800) {
    for (const char* scene : {"StartUp", "MainMenu", "Gameplay"}) {
        SCOPED_TRACE(scene);
        std::vector<Measured> texts = MeasureScene(scene);
        EXPECT_FALSE(texts.empty()) << "the scene's texts were found";
        for (const Measured& m : texts)
            EXPECT_GE(m.capHeight, kMinCapHeight) << m.what << ": " << m.capHeight << " px";
    }
}

// The measure itself, on a box of known scale: a canvas at 1920x1080 fitted to 1280x800 is 2/3.
TEST(TextHeight, TheMeasureFollowsTheCanvasAndScaledBoxes) {
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* box = world.CreateObject("Box", &canvas->transform());
    box->AddComponent<RectTransform>();
    box->transform().localScale = {0.5f, 0.5f, 1};
    GameObject* label = world.CreateObject("Label", &box->transform());
    label->AddComponent<RectTransform>();
    GameObject* loose = world.CreateObject("Loose");
    EXPECT_FLOAT_EQ(ScreenScale(*canvas), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(ScreenScale(*label), 1.0f / 3.0f);
    EXPECT_EQ(ScreenScale(*loose), 0.0f);
}

}  // namespace
}  // namespace vr
