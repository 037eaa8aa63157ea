// UI components authored in a scene: registered names, fields and button bindings.
#include <gtest/gtest.h>

#include "platform/scene/component_registry.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/joystick.h"
#include "platform/ui/panel_animator.h"
#include "platform/ui/register_ui.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle_burst.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr::uitest {
namespace {

// The far end of an authored button binding.
class ClickCounter : public Component {
public:
    int count = 0;
    std::string last;
    void Bump() { ++count; }
    void Say(const std::string& s) { last = s; }
    // Lists the methods by name, which is how text such as "method": "Bump" in the scene reaches a
    // C++ member.
    template <class M>
    static void Methods(M& m) {
        m("Bump", &ClickCounter::Bump);
        // Takes a string, which the binding fills from its "arg" entry.
        m("Say", &ClickCounter::Say);
    }
};

// Play carries two bindings to an object outside the canvas, one plain and one with an argument.
// Coins points at Play by its path, and the remaining objects each set a field whose loaded value
// can be compared.
const char* kScene = R"({"name": "UiScene", "objects": [
  {"name": "Counter", "components": [{"type": "ClickCounter"}]},
  {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 2}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [40, -40], "sizeDelta": [300, 120]},
      {"type": "Image", "color": "#FF8800", "cornerRadius": 16},
      {"type": "Button", "onClick": [{"target": "Counter", "method": "Bump"},
                                     {"target": "Counter", "method": "Say", "arg": "play"}]}
    ], "children": [
      {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "PLAY", "fontSize": 48, "lineSpacing": 1.2, "outline": true}]}
    ]},
    {"name": "Stick", "components": [{"type": "RectTransform"}, {"type": "Joystick", "radius": 80}]},
    {"name": "Cross", "components": [{"type": "RectTransform"}, {"type": "Crosshair"}]},
    {"name": "Coins", "components": [{"type": "RectTransform"},
      {"type": "UIParticleBurst", "kind": "CoinShower", "count": 5, "target": "Hud/Play"}]},
    {"name": "Popup", "components": [{"type": "RectTransform"}, {"type": "PanelAnimator", "duration": 0.5}]}
  ]}
]})";

TEST(UiContent, AuthoredButtonBindingsAndRuntimeListenersRunOncePerTap) {
    // Registration has to come before loading, because the scene names its component types by text
    // only.
    RegisterUiComponents();
    RegisterComponent<ClickCounter>("ClickCounter");
    World world;
    auto* ui = world.AddSystem<UISystem>();
    ContentLibrary library;
    library.AddScene("UiScene", kScene);
    std::string error;
    auto doc = library.Scene("UiScene", error);
    // Stops the test here on a parse error, as the document is dereferenced below.
    ASSERT_TRUE(doc) << error;
    LoadResult loaded = LoadSceneObjects(world, library, *doc);
    ASSERT_TRUE(loaded.ok()) << loaded.message();

    auto* counter = world.Find("Counter")->GetComponent<ClickCounter>();
    auto* play = world.Find("Hud/Play")->GetComponent<Button>();
    int runtime = 0;
    // Added next to the two authored bindings: one tap must run all three, each exactly once.
    play->onClick.AddListener([&] { ++runtime; });

    EXPECT_TRUE(ui->TapButton("Hud/Play"));
    EXPECT_EQ(counter->count, 1);
    EXPECT_EQ(counter->last, "play");
    EXPECT_EQ(runtime, 1);

    // Anchored to the bottom-left and offset up and right; the label fills it.
    ui->Layout();
    // Here y grows downwards and the anchor and pivot are both bottom-left. The bottom edge is
    // 1080 - 40 = 1040 and the top 120 above it, 920, while x runs from 40 to 40 + 300 = 340.
    ExpectRectNear(play->GetComponent<RectTransform>()->screenRect(), {{40, 1080 - 160}, {340, 1080 - 40}});
    auto* label = world.Find("Hud/Play/Label")->GetComponent<Text>();
    EXPECT_FLOAT_EQ(label->lineSpacing, 1.2f);
    EXPECT_TRUE(label->outline);
    // The point lies inside the button, but the label covers all of it, so the click must still
    // count for the button.
    EXPECT_TRUE(ui->Click({100, 1000}));
    EXPECT_EQ(counter->count, 2);
    EXPECT_EQ(runtime, 2);

    EXPECT_FLOAT_EQ(world.Find("Hud/Stick")->GetComponent<Joystick>()->radius, 80);
    // The scene gives the target as the path "Hud/Play", which must resolve to the RectTransform
    // of that very object.
    EXPECT_EQ(world.Find("Hud/Coins")->GetComponent<UIParticleBurst>()->target.Get(),
              play->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(world.Find("Hud/Popup")->GetComponent<PanelAnimator>()->duration, 0.5f);
    // Built-in components must list their methods too, so that a scene binding can call them by
    // name.
    EXPECT_TRUE(ComponentTypes::Get().ByName("Button")->methods.count("Click"));
    EXPECT_TRUE(ComponentTypes::Get().ByName("PanelAnimator")->methods.count("Restart"));
}

}  // namespace
}  // namespace vr::uitest
