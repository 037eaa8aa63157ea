// The draw list: painting order, scaled sizes, what is left out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/crosshair.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_particle_burst.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vr::uitest {
namespace {

// Checks what BuildDrawList returns: items in painting order, with the last one on top. The tests
// build a small tree through the fixture, ask for the list and compare names and kinds, or sizes
// and colours already turned into screen pixels. Order cuts each item down to its object's name
// and kind, so a whole list can be compared in one go. The last test also sends a click through an
// item drawn on top of a button.
std::vector<std::pair<std::string, DrawKind>> Order(const std::vector<DrawItem>& items) {
    std::vector<std::pair<std::string, DrawKind>> out;
    for (const DrawItem& d : items) out.emplace_back(d.source->name, d.kind);
    return out;
}

TEST_F(UiFixture, DrawOrderFollowsCanvasesThenTheHierarchy) {
    // Created first but sorted above the fixture's canvas.
    auto* top = world.CreateObject("Top")->AddComponent<Canvas>();
    // Sort order outranks creation order: Hud comes last in the expected list although its canvas
    // was made first.
    top->sortOrder = 5;
    Box("Hud", {0, 0}, {100, 100}, top->gameObject())->AddComponent<Image>();

    GameObject* panel = Box("Panel", {0, 0}, {800, 600});
    panel->AddComponent<Image>();
    GameObject* title = Box("Title", {0, 0}, {800, 80}, panel);
    title->AddComponent<Image>();
    title->AddComponent<Text>()->SetText("Shop");
    Box("Icon", {10, 10}, {40, 40}, title)->AddComponent<Image>();
    Box("Footer", {0, 500}, {800, 100}, panel)->AddComponent<Image>();
    Box("Hidden", {0, 0}, {10, 10}, panel)->AddComponent<Image>();
    world.Find("Canvas/Panel/Hidden")->SetActive(false);
    // Hidden is an inactive object, while Off is an active object with a disabled Image. Both must
    // be missing from the list.
    auto* off = Box("Off", {0, 0}, {10, 10}, panel)->AddComponent<Image>();
    off->SetEnabled(false);
    Box("Blank", {0, 0}, {10, 10}, panel)->AddComponent<Text>();  // no text: nothing to draw
    auto* burst = Box("Sparks", {0, 0}, {10, 10})->AddComponent<UIParticleBurst>();
    burst->count = 2;
    // Gives Sparks a laid-out rectangle before Play starts the burst; its two particles then show
    // up as two separate items.
    ui->Layout();
    burst->Play();

    std::vector<std::pair<std::string, DrawKind>> expected = {
        {"Panel", DrawKind::Rect},      {"Title", DrawKind::Rect},  {"Title", DrawKind::Text},
        {"Icon", DrawKind::Rect},       {"Footer", DrawKind::Rect}, {"Sparks", DrawKind::Particle},
        {"Sparks", DrawKind::Particle}, {"Hud", DrawKind::Rect},
    };
    EXPECT_EQ(Order(ui->BuildDrawList()), expected);

    // Moving a child to the end of its parent puts it on top of its siblings.
    Transform& t = title->transform();
    // Detaching and attaching again makes Title the last child. The list then runs Panel, Footer,
    // Title, so Footer moves up to index 1.
    t.SetParent(nullptr);
    t.SetParent(&panel->transform());
    auto items = Order(ui->BuildDrawList());
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[1].first, "Footer");
    EXPECT_EQ(items[2].first, "Title");
}

TEST_F(UiFixture, ItemsCarrySizesInScreenPixels) {
    GameObject* label = Box("Label", {300, 150}, {600, 90});
    auto* img = label->AddComponent<Image>();
    img->cornerRadius = 12;
    img->sprite = "panel";
    img->color = {1, 0, 0, 0.5f};
    auto* text = label->AddComponent<Text>();
    text->SetText("Complete the task!");
    text->fontSize = 48;
    text->align = TextAlign::Left;
    text->shadow = true;
    // 1280x720 is 2/3 of the 1920x1080 reference. The label's corner goes from (300, 150) to (200,
    // 100) and its 600x90 size becomes 400x60, hence the far corner at (600, 160).
    ui->SetScreenSize(1280, 720);
    auto items = ui->BuildDrawList();
    // One object gives two items, its image first and its text over it.
    ASSERT_EQ(items.size(), 2u);
    const DrawItem& r = items[0];
    ExpectRectNear(r.rect, {{200, 100}, {600, 160}});
    EXPECT_NEAR(r.cornerRadius, 8, 1e-4f);
    EXPECT_EQ(r.sprite, "panel");
    EXPECT_EQ(r.color, (Color{1, 0, 0, 0.5f}));
    const DrawItem& t = items[1];
    EXPECT_EQ(t.text, "Complete the task!");
    EXPECT_NEAR(t.fontSize, 32, 1e-4f);
    EXPECT_EQ(t.align, TextAlign::Left);
    EXPECT_TRUE(t.shadow);
    // The offset is not set here: its 2 reference pixels come out as 1.333 on this screen.
    EXPECT_NEAR(t.shadowOffset.x, 2 * 2 / 3.0f, 1e-4f);
}

TEST_F(UiFixture, CrosshairColourIsWhatGameplaySetsAndItNeverBlocks) {
    GameObject* go = Box("Crosshair", {940, 520}, {40, 40});
    auto* cross = go->AddComponent<Crosshair>();
    // Looking up Image finds the Crosshair, so code that knows just the base type can recolour it.
    Image* asImage = go->GetComponent<Image>();  // gameplay holds it as an image
    ASSERT_EQ(asImage, cross);
    int clicks = 0;
    MakeButton("Under", {900, 500}, {120, 80}, clicks);
    go->transform().SetParent(nullptr);
    go->transform().SetParent(&canvas->gameObject()->transform());  // above the button
    asImage->SetColor(Color::Green());
    auto items = ui->BuildDrawList();
    ASSERT_EQ(items.back().source, go);
    EXPECT_EQ(items.back().color, Color::Green());
    EXPECT_EQ(items.back().sprite, "crosshair");
    // (960, 540) is inside both the crosshair and the button below it, so the click has to pass
    // through the item drawn on top.
    EXPECT_TRUE(ui->Click({960, 540}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vr::uitest
