// Draws tiny scenes through a real GL context (SDL's offscreen driver, llvmpipe) and reads pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

using namespace vr;

namespace {

constexpr int kWidth = 64, kHeight = 48;

struct Pixel {
    int r, g, b;
};

class GlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context_ = new OffscreenContext;
        if (!context_->Create(kWidth, kHeight)) {
            skipWhy_ = new std::string(context_->error());
            return;
        }
        renderer_ = new Renderer;
        ready_ = renderer_->Init();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete context_;
        delete skipWhy_;
        renderer_ = nullptr;
        context_ = nullptr;
        skipWhy_ = nullptr;
    }
    void SetUp() override {
        if (skipWhy_) GTEST_SKIP() << "no GL context: " << *skipWhy_;
        // A context that exists but cannot run the renderer is a failure, not a skip.
        ASSERT_TRUE(ready_) << renderer_->error();
        camera = world.CreateObject("Camera")->AddComponent<Camera>();
    }

    MeshRenderer* Box(Vec3 at, Color color) {
        auto* m = world.CreateObject("Box")->AddComponent<MeshRenderer>();
        m->gameObject()->transform().localPosition = at;
        m->color = color;
        return m;
    }
    void Sun(Vec3 euler, float intensity = 1) {
        auto* l = world.CreateObject("Sun")->AddComponent<Light>();
        l->type = LightType::Directional;
        l->intensity = intensity;
        l->gameObject()->transform().localRotation = Euler(euler);
    }
    void Draw() {
        renderer_->Render(world, kWidth, kHeight);
        pixels = renderer_->ReadPixels();
    }
    // A whole frame drawn by `r` (its own renderer, for tests whose findings must not leak).
    std::vector<uint8_t> Frame(Renderer& r) {
        r.Render(world, kWidth, kHeight);
        return r.ReadPixels();
    }
    // x from the left, y from the top.
    Pixel At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Pixel Centre() const { return At(kWidth / 2, kHeight / 2); }

    World world;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
    static inline OffscreenContext* context_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string* skipWhy_ = nullptr;
    static inline bool ready_ = false;
};

bool Reddish(Pixel p) {
    return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b;
}

TEST_F(GlRenderTest, RedBoxInFrontOfTheCameraWithSkyAround) {
    Box({0, 0, 3}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(Reddish(Centre())) << Centre().r << "," << Centre().g << "," << Centre().b;
    Pixel corner = At(0, 0);
    EXPECT_FALSE(Reddish(corner));
    // The night sky: dark and bluer than red.
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 120);
    EXPECT_GE(corner.b, corner.r);

    renderer_->Screenshot("/tmp/render_check_box.png");
}

TEST_F(GlRenderTest, FacesTowardTheCameraSurviveCullingFromEverySide) {
    // Light from behind the camera: the near face is bright; if winding were wrong we would see
    // the far inside face instead, which faces away from the light.
    Box({0, 0, 0}, {1, 0, 0, 1});
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Quat r = Euler(0, yaw, 0);
        camera->gameObject()->transform().localPosition = r * Vec3(0, 0, -3);
        camera->gameObject()->transform().localRotation = r;
        for (auto& o : world.Objects())
            if (o->name == "Sun") world.DestroyImmediate(o.get());
        Sun({0, yaw, 0}, 1.5f);
        Draw();
        EXPECT_GT(Centre().r, 200) << "yaw " << yaw;
    }
}

TEST_F(GlRenderTest, UnlitAndEmissiveIgnoreTheDarkness) {
    auto* sign = Box({0, 0, 3}, {0, 0, 0, 1});
    sign->emissive = {0, 1, 1, 1};  // cyan neon on a black body
    auto* ambient = world.CreateObject("Look")->AddComponent<RenderSettings>();
    ambient->ambient = {0, 0, 0, 1};
    Draw();
    EXPECT_GT(Centre().g, 200);
    EXPECT_GT(Centre().b, 200);
    EXPECT_LT(Centre().r, 40);

    sign->emissive = {0, 0, 0, 1};
    sign->color = {1, 0.5f, 0, 1};
    sign->unlit = true;
    Draw();
    EXPECT_GT(Centre().r, 240);
    EXPECT_NEAR(Centre().g, 128, 3);
}

TEST_F(GlRenderTest, PointLightColoursWhatIsInRangeOnly) {
    auto* look = world.CreateObject("Look")->AddComponent<RenderSettings>();
    look->ambient = {0, 0, 0, 1};
    Box({-1.2f, 0, 4}, {1, 1, 1, 1});
    Box({1.2f, 0, 4}, {1, 1, 1, 1});
    auto* lamp = world.CreateObject("Lamp")->AddComponent<Light>();
    lamp->gameObject()->transform().localPosition = {-1.2f, 0, 2.5f};
    lamp->color = {1, 0.2f, 0.8f, 1};
    lamp->intensity = 2;
    lamp->range = 2.5f;
    Draw();
    Pixel lit = At(kWidth / 2 - 14, kHeight / 2), unlit = At(kWidth / 2 + 14, kHeight / 2);
    EXPECT_GT(lit.r, 100);
    EXPECT_GT(lit.r, lit.g);
    EXPECT_LT(unlit.r + unlit.g + unlit.b, 15);
}

TEST_F(GlRenderTest, EveryLightThatReachesAShapeAddsToIt) {
    // Up to four lamps in front of one box, each as bright as the others: each one added must
    // show, the fourth as much as the first.
    auto* look = world.CreateObject("Look")->AddComponent<RenderSettings>();
    look->ambient = {0, 0, 0, 1};
    Box({0, 0, 4}, {1, 1, 1, 1});
    int last = 0;
    for (int lamps = 1; lamps <= RenderScene::kLightsPerInstance; ++lamps) {
        auto* lamp = world.CreateObject("Lamp")->AddComponent<Light>();
        lamp->gameObject()->transform().localPosition = {0.1f * static_cast<float>(lamps - 2), 0, 2.8f};
        lamp->color = {1, 1, 1, 1};
        lamp->intensity = 0.15f;
        lamp->range = 3;
        Draw();
        int now = Centre().r;
        EXPECT_GT(now, last + 8) << lamps << " lamps";
        last = now;
    }
}

TEST_F(GlRenderTest, FogSwallowsFarShapes) {
    auto* look = world.CreateObject("Look")->AddComponent<RenderSettings>();
    look->fogColor = {0, 0.5f, 0, 1};
    look->fogStart = 5;
    look->fogEnd = 10;
    Box({0, 0, 3}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(Reddish(Centre()));
    world.Objects().back()->transform().localPosition = {0, 0, 40};
    world.Objects().back()->transform().localScale = {10, 10, 10};
    Draw();
    EXPECT_LT(Centre().r, 5);
    EXPECT_NEAR(Centre().g, 128, 3);
}

TEST_F(GlRenderTest, OutlineRimShowsJustOutsideTheShape) {
    auto* box = Box({0, 0, 3}, {1, 0, 0, 1});
    // The box spans 8 pixels either side of centre; a 0.25 m rim reaches about 13.
    const int x = kWidth / 2 + 11, y = kHeight / 2;
    Draw();
    Pixel before = At(x, y);
    auto* outline = box->gameObject()->AddComponent<Outline>();
    outline->outlineColor = {0, 1, 0, 1};
    outline->outlineWidth = 0.25f;
    Draw();
    EXPECT_GT(At(x, y).g, 240);
    EXPECT_LT(At(x, y).r, 10);
    EXPECT_TRUE(Reddish(Centre())) << "the hull must not cover the shape";
    outline->SetEnabled(false);
    Draw();
    EXPECT_EQ(At(x, y).g, before.g);
}

TEST_F(GlRenderTest, AdditiveParticlesBrightenWhatIsBehindThem) {
    Draw();
    Pixel sky = Centre();
    auto* p = world.CreateObject("Glow")->AddComponent<ParticleSystem>();
    p->gameObject()->transform().localPosition = {0, 0, 2};
    p->startSpeed = 0;
    p->gravity = 0;
    p->burstCount = 1;
    p->startSize = 1.5f;
    p->startColor = p->endColor = {0, 0, 1, 1};
    p->Play();
    Draw();
    EXPECT_GT(Centre().b, sky.b + 150);
    EXPECT_EQ(Centre().r, sky.r);
}

TEST_F(GlRenderTest, WithoutACameraOnlyTheSkyIsDrawn) {
    Box({0, 0, 3}, {1, 0, 0, 1});
    world.DestroyImmediate(camera->gameObject());
    Draw();
    EXPECT_FALSE(Reddish(Centre()));
    EXPECT_EQ(renderer_->stats().instances, 0u);
    // Higher up the sky is darker.
    Pixel top = At(kWidth / 2, 0), low = At(kWidth / 2, kHeight - 1);
    EXPECT_LT(top.r + top.g + top.b, low.r + low.g + low.b);
}

TEST_F(GlRenderTest, MoonShowsWhereTheSunComesFromAndHidesBehindShapes) {
    // Light travelling down and back toward the camera: the moon stands 10 degrees above the centre.
    Sun({10, 180, 0}, 0.2f);
    const int moonY = 17;  // 24 - tan(10) / tan(30) * 24
    Draw();
    Pixel moon = At(kWidth / 2, moonY), beside = At(kWidth / 2 + 12, moonY);
    EXPECT_GT(moon.r + moon.g + moon.b, 3 * 200) << moon.r << "," << moon.g << "," << moon.b;
    EXPECT_LT(beside.r + beside.g + beside.b, 3 * 140);
    // The glow brightens the sky near the disc more than far from it.
    Pixel near = At(kWidth / 2, moonY + 4), far = At(kWidth / 2 + 28, moonY + 4);
    EXPECT_GT(near.r + near.g + near.b, far.r + far.g + far.b);

    Box({0, 1.0f, 6}, {0, 0, 1, 1})->size = {3, 1.5f, 0.2f};
    Draw();
    moon = At(kWidth / 2, moonY);
    EXPECT_LT(moon.r, 60);
    EXPECT_GT(moon.b, moon.r);
}

// Stars fade out near the horizon and the moon is one small quad: a view that shows neither
// draws the dome alone, and one that does draws them as before.
TEST_F(GlRenderTest, StarsAndMoonAreDrawnOnlyWhenTheyCanShow) {
    Sun({10, 180, 0}, 0.2f);  // the moon 10 degrees above the view's centre
    const struct {
        const char* view;
        Vec3 euler;  // the camera's
        int calls;   // dome, stars, moon
    } cases[] = {
        {"ahead at the moon", {0, 0, 0}, 3},
        {"up at the stars, the moon below the view", {-80, 0, 0}, 2},
        {"down at the ground", {60, 0, 0}, 1},
        {"away from the moon at the horizon, stars above it", {0, 180, 0}, 2},
    };
    for (const auto& c : cases) {
        camera->gameObject()->transform().localRotation = Euler(c.euler);
        Draw();
        EXPECT_EQ(renderer_->stats().drawCalls, c.calls) << c.view;
    }
}

// Far enough below the horizon the sky is the fog colour, in whole frames and in boxes alike:
// looking straight down into nothing, and down across where the sky's gradient gives way to it.
TEST_F(GlRenderTest, BelowTheHorizonNothingShowsTheFogColourWithoutASeam) {
    auto* look = world.CreateObject("Look")->AddComponent<RenderSettings>();
    look->fogColor = {0.1f, 0.5f, 0.3f, 1};
    const Pixel fog{26, 128, 77};
    auto near = [](Pixel a, Pixel b, int by) {
        return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
    };
    camera->gameObject()->transform().localRotation = Euler(90, 0, 0);
    Draw();
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 9) EXPECT_TRUE(near(At(x, y), fog, 1)) << x << "," << y;
    // The view from 0 to 60 degrees down: the column runs from the horizon's colour to fog, in
    // small steps, and is fog from well below the horizon on.
    camera->gameObject()->transform().localRotation = Euler(30, 0, 0);
    Draw();
    for (int y = 1; y < kHeight; ++y) EXPECT_TRUE(near(At(kWidth / 2, y), At(kWidth / 2, y - 1), 12)) << y;
    EXPECT_FALSE(near(At(kWidth / 2, 0), fog, 4)) << "the horizon is not the fog colour";
    EXPECT_TRUE(near(At(kWidth / 2, kHeight - 1), fog, 1));
}

TEST_F(GlRenderTest, ShapesOfAnyMeshShareDrawCallsOnlyPlanesAddOne) {
    for (int i = 0; i < 200; ++i)
        Box({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 5, 20}, {1, 1, 1, 1});
    Draw();
    int boxes = renderer_->stats().drawCalls;
    auto* s = Box({0, 0, 5}, {1, 1, 1, 1});
    s->shape = MeshShape::Sphere;
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, boxes);
    EXPECT_EQ(renderer_->stats().instances, 201u);
    // Planes are drawn from both sides, which needs a call of their own.
    Box({0, -2, 5}, {1, 1, 1, 1})->shape = MeshShape::Plane;
    Draw();
    EXPECT_EQ(renderer_->stats().drawCalls, boxes + 1);
}

}  // namespace

namespace {

// Its own renderer: what it learns about the sky must not leak into the other tests.
TEST_F(GlRenderTest, AHiddenSkyIsLeftOutWithTheSamePictureAndComesBackWhenUncovered) {
    Renderer own;
    ASSERT_TRUE(own.Init()) << own.error();
    MeshRenderer* wall = Box({0, 0, 3}, {0.2f, 0.6f, 0.3f, 1});
    wall->size = {20, 20, 0.5f};
    const std::vector<uint8_t> first = Frame(own);
    ASSERT_TRUE(own.stats().skyDrawn);
    // The query answers within a frame or two; from then on the sky is left out.
    int skipped = 0;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame(own), first) << "frame " << i;
        skipped += own.stats().skyDrawn ? 0 : 1;
    }
    EXPECT_GE(skipped, 2);

    // The wall goes; the picture must be the sky's again once it is looked at, and stays so.
    wall->gameObject()->SetActive(false);
    Renderer fresh;
    ASSERT_TRUE(fresh.Init()) << fresh.error();
    const std::vector<uint8_t> open = Frame(fresh);
    std::vector<uint8_t> now;
    for (int i = 0; i <= SkyVisibility::kRecheckFrames + 2 && now != open; ++i) now = Frame(own);
    EXPECT_EQ(now, open) << "the sky did not come back";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(own), open) << "frame " << i << " after it came back";
}

TEST_F(GlRenderTest, AHiddenBoxIsLeftOutWithTheSamePictureAndComesBackWhenUncovered) {
    Renderer own;
    ASSERT_TRUE(own.Init()) << own.error();
    MeshRenderer* wall = Box({0, 0, 3}, {0.2f, 0.6f, 0.3f, 1});
    wall->size = {20, 20, 0.5f};
    // Large on screen, straight behind the wall.
    MeshRenderer* hidden = Box({0, 0, 12}, {1, 0, 0, 1});
    hidden->size = {12, 12, 12};
    const std::vector<uint8_t> first = Frame(own);
    ASSERT_EQ(own.stats().occluded, 0u) << "nothing is known yet: everything is drawn";
    size_t leftOut = 0;
    for (int i = 0; i < OcclusionVisibility::kRecheckFrames + 4; ++i) {
        EXPECT_EQ(Frame(own), first) << "frame " << i;
        leftOut = std::max(leftOut, own.stats().occluded);
    }
    EXPECT_EQ(leftOut, 1u) << "the box behind the wall is left out, the wall never";

    // Outlined, it is drawn: its hull would show through where the shape is missing.
    auto* outline = hidden->gameObject()->AddComponent<Outline>();
    Frame(own);
    EXPECT_EQ(own.stats().occluded, 0u) << "an outlined shape is left out";
    outline->SetEnabled(false);

    // The view turns a little: still hidden, but the old finding no longer holds.
    camera->gameObject()->transform().localRotation = Euler(0, 2, 0);
    Frame(own);
    EXPECT_EQ(own.stats().occluded, 0u) << "drawn again as soon as the view changes";

    // The wall goes: the box must show, as a renderer that never saw the wall draws it.
    wall->gameObject()->SetActive(false);
    Renderer fresh;
    ASSERT_TRUE(fresh.Init()) << fresh.error();
    const std::vector<uint8_t> open = Frame(fresh);
    std::vector<uint8_t> now;
    for (int i = 0; i <= OcclusionVisibility::kRecheckFrames + 2 && now != open; ++i) now = Frame(own);
    EXPECT_EQ(now, open) << "the box did not come back";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Frame(own), open) << "frame " << i << " after it came back";
        EXPECT_EQ(own.stats().occluded, 0u);
    }
}

}  // namespace

TEST_F(GlRenderTest, FramesDrawnOnlyWhereTheyChangedMatchWholeFrames) {
    Sun({50, 30, 0});
    auto* lamp = world.CreateObject("Lamp")->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 6;
    lamp->gameObject()->transform().localPosition = {1, 1, 6};
    MeshRenderer* ground = Box({0, -2, 10}, {0.3f, 0.3f, 0.35f, 1});
    ground->size = {30, 0.5f, 30};
    MeshRenderer* left = Box({-3, 0, 12}, {0.2f, 0.6f, 0.3f, 1});
    MeshRenderer* ringed = Box({3, 0.5f, 12}, {0.8f, 0.7f, 0.1f, 1});
    auto* outline = ringed->gameObject()->AddComponent<Outline>();
    outline->outlineColor = {0, 1, 0, 1};
    outline->outlineWidth = 0.1f;
    MeshRenderer* mover = Box({0, 2, 14}, {1, 0, 0, 1});
    mover->size = {0.6f, 0.6f, 0.6f};
    // Each frame moves the small box across the sky and the others; one frame recolours a box,
    // one moves the ringed box and one takes the ring off.
    auto pose = [&](int i) {
        mover->gameObject()->transform().localPosition = {-4.0f + 1.3f * static_cast<float>(i),
                                                          2.5f - 0.3f * i, 14};
        left->color = i >= 3 ? Color{0.6f, 0.2f, 0.6f, 1} : Color{0.2f, 0.6f, 0.3f, 1};
        ringed->gameObject()->transform().localPosition = {i >= 4 ? 2.5f : 3.0f, 0.5f, 12};
        outline->SetEnabled(i < 5);
    };
    constexpr int kFrames = 7;
    std::vector<std::vector<uint8_t>> kept;
    int partial = 0;
    {
        Renderer own;
        ASSERT_TRUE(own.Init()) << own.error();
        for (int i = 0; i < kFrames; ++i) {
            pose(i);
            own.Render(world, kWidth, kHeight, i == 0 ? 0 : 1);
            kept.push_back(own.ReadPixels());
            if (i > 0 && own.stats().damageRects > 0) {
                ++partial;
                EXPECT_LT(own.stats().redrawnShare, 1.0f);
            }
        }
    }
    EXPECT_GE(partial, kFrames - 2) << "most frames redraw only boxes";
    Renderer whole;
    ASSERT_TRUE(whole.Init()) << whole.error();
    for (int i = 0; i < kFrames; ++i) {
        pose(i);
        EXPECT_EQ(Frame(whole), kept[static_cast<size_t>(i)]) << "frame " << i;
    }
}

TEST_F(GlRenderTest, TheIdleKindOfFramesGivesItsTrianglesBackAndDrawsTheSameWhenItReturns) {
    Sun({50, 30, 0});
    MeshRenderer* ground = Box({0, -2, 10}, {0.3f, 0.3f, 0.35f, 1});
    ground->size = {30, 0.5f, 30};
    Box({-3, 0, 12}, {0.2f, 0.6f, 0.3f, 1});
    MeshRenderer* mover = Box({0, 2, 14}, {1, 0, 0, 1});
    mover->size = {0.4f, 0.4f, 0.4f};
    auto step = [&](int i) {
        mover->gameObject()->transform().localPosition = {-2.0f + 0.05f * static_cast<float>(i), 2, 14};
    };
    Renderer own;
    ASSERT_TRUE(own.Init()) << own.error();
    step(0);
    own.Render(world, kWidth, kHeight, 0);
    const size_t afterWhole = own.geometryBytesHeld();
    ASSERT_GT(afterWhole, 0u);
    // Frames over the kept picture: the whole frame's triangles stay while they may be wanted again.
    size_t beforeRelease = 0;
    for (int i = 1; i < Renderer::kIdleGeometryFrames; ++i) {
        step(i);
        own.Render(world, kWidth, kHeight, 1);
        ASSERT_GT(own.stats().damageRects, 0) << "frame " << i << " should redraw only boxes";
        beforeRelease = own.geometryBytesHeld();
    }
    EXPECT_GE(beforeRelease, afterWhole);
    step(Renderer::kIdleGeometryFrames);
    own.Render(world, kWidth, kHeight, 1);
    ASSERT_GT(own.stats().damageRects, 0);
    const size_t partsOnly = own.geometryBytesHeld();
    EXPECT_LT(partsOnly, beforeRelease);
    // Whole frames again: the same picture as a renderer that never let go, then the boxes' storage goes.
    Renderer fresh;
    ASSERT_TRUE(fresh.Init()) << fresh.error();
    for (int i = 0; i < Renderer::kIdleGeometryFrames; ++i) {
        step(100 + i);
        own.Render(world, kWidth, kHeight, 0);
        if (i == 0) {
            EXPECT_EQ(own.ReadPixels(), Frame(fresh));
        }
    }
    EXPECT_GT(own.geometryBytesHeld(), 0u);
    EXPECT_LT(own.geometryBytesHeld(), partsOnly + afterWhole);
    step(200);
    own.Render(world, kWidth, kHeight, 0);
    EXPECT_EQ(own.ReadPixels(), Frame(fresh));
}
