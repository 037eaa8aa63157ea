// Rendered frame time at 1280x720 of a night street: ~600 shapes of all ten kinds, 8 point lights,
// a moon and some neon dust, drawn through SDL's offscreen driver (llvmpipe without a GPU); and of
// the game's own gameplay scene as the guard sees it 14 s in (table, tools, a customer in front),
// the world only: the UI is timed by the executable's --bench-frames.
//
//   LP_NUM_THREADS=2 build/bench_render_frame
//
// Pin LP_NUM_THREADS for comparable figures. mean_ms and p99_ms cover Render plus glFinish and swap;
// draw_calls shows batching at work (a few, whatever the number of shapes and meshes);
// triangles are those turned toward the camera.
// The first frame is saved to /tmp/render_bench.png to look at.
//
//   LP_NUM_THREADS=2 build/bench_render_frame --overdraw [seconds]
//
// prints instead where the guard's view's pixels go (at 14 s unless told): screens rasterised,
// passing the depth test and left showing, and the objects that rasterise most for least shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/world/game_world.h"
#include "bench/guard_view.h"
#include "platform/animation/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/offscreen_context.h"
#include "platform/render/gl/overdraw_probe.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/network.h"
#include "platform/ui/register_ui.h"

using namespace vr;

namespace {

// Builds or loads a scene, draws it again and again through a renderer on an offscreen context,
// and reports frame times, draw counts and overdraw. BuildStreet lays out a fixed street from
// Shape, Neon, PointLight and Figure for BM_RenderStreet; the other two benchmarks and
// PrintOverdraw take the gameplay scene through bench::OpenGuardView or bench::LoadGuardView. Each
// path has its context open before it sets up a renderer. Report turns a run's frame times into
// counters and a printed line, while the occlusion comparison does its own sums. main chooses
// between the benchmarks and the overdraw table by its first argument.
constexpr int kWidth = 1280, kHeight = 720;

// The place goes on the object's transform, relative to the parent if there is one, while the size
// stays on the mesh component, so a part can hang from a root without any transform being scaled.
// The component is returned so that a caller can still set its rotation or glow.
MeshRenderer* Shape(World& w, MeshShape shape, Vec3 at, Vec3 size, Color color, Transform* parent = nullptr) {
    auto* m = w.CreateObject("Shape", parent)->AddComponent<MeshRenderer>();
    m->gameObject()->transform().localPosition = at;
    m->shape = shape;
    m->size = size;
    m->color = color;
    return m;
}

// The body colour is nearly black, so what shows is almost wholly the glow. Where the surroundings
// should be lit as well, BuildStreet adds a PointLight close by.
MeshRenderer* Neon(World& w, MeshShape shape, Vec3 at, Vec3 size, Color glow, float strength = 1.6f) {
    MeshRenderer* m = Shape(w, shape, at, size, {0.1f, 0.1f, 0.12f, 1});
    m->emissive = glow;
    m->emissiveStrength = strength;
    return m;
}

// The light's type is not set, so this relies on the default being a point light; the moon in
// BuildStreet asks for Directional.
void PointLight(World& w, Vec3 at, Color color, float intensity, float range) {
    auto* l = w.CreateObject("Lamp")->AddComponent<Light>();
    l->gameObject()->transform().localPosition = at;
    l->color = color;
    l->intensity = intensity;
    l->range = range;
}

// A stylised figure: legs, body, arms, head, hair or hat; 8 shapes.
void Figure(World& w, Vec3 at, Color clothes, Color skin, Color hair, int style) {
    // The root's y 0 is at the soles: a leg centred at 0.45 and 0.9 high reaches from 0 to 0.9. So
    // at.y must be the height of the ground under the figure, and turning the root turns all its
    // parts together.
    auto* root = w.CreateObject("Customer");
    root->transform().localPosition = at;
    // Facings are spread by arithmetic instead of a random source, which keeps the crowd the same
    // in each run: style 1 turns 47 degrees, style 8 turns 376 % 360 = 16.
    root->transform().localRotation = Euler(0, static_cast<float>(style * 47 % 360), 0);
    Transform* t = &root->transform();
    Color trousers{0.12f, 0.12f, 0.18f, 1};
    Shape(w, MeshShape::Capsule, {-0.12f, 0.45f, 0}, {0.18f, 0.9f, 0.18f}, trousers, t);
    Shape(w, MeshShape::Capsule, {0.12f, 0.45f, 0}, {0.18f, 0.9f, 0.18f}, trousers, t);
    Shape(w, MeshShape::RoundedBox, {0, 1.2f, 0}, {0.5f, 0.65f, 0.3f}, clothes, t);
    Shape(w, MeshShape::Capsule, {-0.33f, 1.15f, 0}, {0.14f, 0.6f, 0.14f}, clothes, t);
    Shape(w, MeshShape::Capsule, {0.33f, 1.15f, 0}, {0.14f, 0.6f, 0.14f}, clothes, t);
    Shape(w, MeshShape::Sphere, {0, 1.7f, 0}, {0.3f, 0.34f, 0.3f}, skin, t);
    if (style % 3 == 0)
        Shape(w, MeshShape::Cone, {0, 1.95f, 0}, {0.3f, 0.2f, 0.3f}, hair, t);
    else if (style % 3 == 1)
        Shape(w, MeshShape::Hemisphere, {0, 1.78f, 0}, {0.32f, 0.2f, 0.32f}, hair, t);
    else
        Shape(w, MeshShape::Torus, {0, 1.84f, 0}, {0.36f, 0.2f, 0.36f}, hair, t);
    // A nose in a darker skin tone, set at z 0.15 where the head (0.3 deep) ends, so one can see
    // which way the figure faces.
    Shape(w, MeshShape::Box, {0, 1.72f, 0.15f}, {0.04f, 0.05f, 0.02f},
          {skin.r * 0.8f, skin.g * 0.7f, skin.b * 0.7f, 1}, t);
}

void BuildStreet(World& w) {
    auto* look = w.CreateObject("Look")->AddComponent<RenderSettings>();
    look->ambient = {0.16f, 0.14f, 0.26f, 1};
    look->fogColor = {0.09f, 0.05f, 0.16f, 1};
    look->fogStart = 15;
    look->fogEnd = 70;
    look->skyTop = {0.02f, 0.02f, 0.09f, 1};
    look->skyHorizon = {0.28f, 0.1f, 0.32f, 1};

    auto* cam = w.CreateObject("Camera");
    cam->AddComponent<Camera>()->fieldOfView = 62;
    // Where the guard stands: by the door, looking along the queue and down the street.
    cam->transform().localPosition = {-0.8f, 1.75f, -2.0f};
    cam->transform().localRotation = Euler(6, -22, 0);

    auto* moon = w.CreateObject("Moon")->AddComponent<Light>();
    moon->type = LightType::Directional;
    moon->color = {0.5f, 0.55f, 0.9f, 1};
    moon->intensity = 0.55f;
    moon->gameObject()->transform().localRotation = Euler(35, 150, 0);

    // Road and pavements in tiles: each piece is lit by the lamps near it, not by the first four overall.
    for (int i = 0; i < 16; ++i) {
        // Rows are 5 apart and 5 long, so they meet without gaps. They run from z -7.5, behind the
        // camera at -2, to 72.5, which is farther from it than fogEnd.
        float z = static_cast<float>(i) * 5.0f - 5.0f;
        for (int k = 0; k < 2; ++k)
            Shape(w, MeshShape::Plane, {k ? 1.75f : -1.75f, 0, z}, {3.5f, 1, 5}, {0.16f, 0.16f, 0.2f, 1});
        Shape(w, MeshShape::Box, {-5, 0.08f, z}, {3, 0.16f, 5}, {0.3f, 0.29f, 0.33f, 1});
        Shape(w, MeshShape::Box, {5, 0.08f, z}, {3, 0.16f, 5}, {0.3f, 0.29f, 0.33f, 1});
    }
    // Buildings on both sides with lit windows.
    const Color walls[] = {{0.32f, 0.2f, 0.3f, 1}, {0.22f, 0.22f, 0.34f, 1}, {0.36f, 0.26f, 0.22f, 1}};
    for (int side = 0; side < 2; ++side) {
        float x = side ? 9.0f : -9.0f;
        for (int i = 0; i < 9; ++i) {
            float z = static_cast<float>(i) * 8.0f - 4.0f;
            // Gives one of four heights, 7, 9.5, 12 or 14.5, without a random source. For i = 1 on
            // the left, 5 % 4 = 1 makes 9.5.
            float h = 7.0f + static_cast<float>((i * 5 + side * 3) % 4) * 2.5f;
            // Centred at half its height so that its foot stands at y 0; the wedge below is 1.2
            // high and so sits 0.6 above h.
            Shape(w, MeshShape::Box, {x, h / 2, z}, {5, h, 7.6f}, walls[(i + side) % 3]);
            Shape(w, MeshShape::Wedge, {x, h + 0.6f, z}, {5.2f, 1.2f, 7.8f}, {0.2f, 0.14f, 0.2f, 1})
                ->rotation = {0, side ? -90.0f : 90.0f, 0};
            // The cast rounds down and the top floor is left out, so windows stay below the roof:
            // h = 7 gives 2.8, cut to 2, hence one row at 2.5; h = 14.5 gives 5, hence four rows,
            // up to 10.
            for (int floor = 1; floor < static_cast<int>(h / 2.5f); ++floor)
                for (int win = 0; win < 3; ++win) {
                    float wz = z - 2.4f + static_cast<float>(win) * 2.4f;
                    // The three windows of a floor take consecutive values, so at most one of them
                    // is lit. On the left with i = 0 and floor 1 the sums are 3, 4 and 5, and the
                    // middle one lights up.
                    bool lit = (i * 7 + floor * 3 + win + side) % 4 == 0;
                    // The wall's street face is 2.5 from the building's centre. At 2.52 and 0.05
                    // thick, a pane reaches 2.545, standing just proud of the wall; flush with it,
                    // the two would fight over the same depth.
                    MeshRenderer* m =
                        Shape(w, MeshShape::Box, {x + (side ? -2.52f : 2.52f), floor * 2.5f, wz},
                              {0.05f, 1.1f, 1.2f}, {0.08f, 0.08f, 0.12f, 1});
                    if (lit) m->emissive = {1.0f, 0.75f, 0.4f, 1}, m->emissiveStrength = 0.8f;
                }
        }
    }
    // The club: facade, door, rope posts, neon sign and trims.
    Shape(w, MeshShape::Box, {-6.4f, 4, 4}, {0.3f, 8, 7}, {0.12f, 0.08f, 0.16f, 1});
    // The layers step outwards so that none shares a depth with the next: building wall at x -6.5,
    // facade at -6.25, door at -6.1, and the neon trims round it at -6.07.
    Shape(w, MeshShape::Box, {-6.2f, 1.3f, 4}, {0.2f, 2.6f, 1.6f}, {0.05f, 0.03f, 0.05f, 1});
    Neon(w, MeshShape::RoundedBox, {-6.1f, 3.6f, 4}, {0.15f, 0.7f, 4.2f}, {1, 0.1f, 0.7f, 1}, 2.0f);
    Neon(w, MeshShape::Box, {-6.1f, 2.75f, 4}, {0.06f, 0.08f, 2.2f}, {0.1f, 0.9f, 1, 1}, 2.0f);
    Neon(w, MeshShape::Box, {-6.1f, 1.3f, 3.1f}, {0.06f, 2.6f, 0.08f}, {0.1f, 0.9f, 1, 1}, 2.0f);
    Neon(w, MeshShape::Box, {-6.1f, 1.3f, 4.9f}, {0.06f, 2.6f, 0.08f}, {0.1f, 0.9f, 1, 1}, 2.0f);
    // The ring is turned 90 degrees about z so that it stands upright and faces the street instead
    // of lying flat.
    Neon(w, MeshShape::Torus, {-6.05f, 5.2f, 4}, {1.2f, 1.2f, 1.2f}, {1, 0.2f, 0.8f, 1}, 2.0f)->rotation = {
        0, 0, 90};
    for (int i = 0; i < 5; ++i) {
        float z = 1.5f + static_cast<float>(i) * 1.2f;
        Shape(w, MeshShape::Cylinder, {-4.6f, 0.55f, z}, {0.08f, 0.9f, 0.08f}, {0.85f, 0.7f, 0.25f, 1});
        Shape(w, MeshShape::Sphere, {-4.6f, 1.05f, z}, {0.13f, 0.13f, 0.13f}, {0.95f, 0.8f, 0.3f, 1});
        // Five posts leave four gaps. Each rope sits halfway, 0.6 past its post, and is turned to
        // lie along z, its 1.1 length nearly filling the 1.2 between posts.
        if (i < 4)
            Shape(w, MeshShape::Capsule, {-4.6f, 0.85f, z + 0.6f}, {0.06f, 1.1f, 0.06f},
                  {0.7f, 0.05f, 0.12f, 1})
                ->rotation = {90, 0, 0};
    }
    // Both hang about a unit in front of the facade, so that they light it as well as the head of
    // the queue. With the six street lamps they make the eight point lights.
    PointLight(w, {-5.2f, 3.6f, 4}, {1, 0.2f, 0.75f, 1}, 2.2f, 8);
    PointLight(w, {-5.4f, 2.4f, 4}, {0.2f, 0.9f, 1, 1}, 1.4f, 5);
    // Street lamps, warm.
    for (int i = 0; i < 6; ++i) {
        float x = i % 2 ? 4.2f : -4.2f, z = static_cast<float>(i) * 7.0f + 9.0f;
        Shape(w, MeshShape::Cylinder, {x, 2.2f, z}, {0.12f, 4.4f, 0.12f}, {0.15f, 0.15f, 0.17f, 1});
        Shape(w, MeshShape::Cone, {x, 4.45f, z}, {0.6f, 0.35f, 0.6f}, {0.12f, 0.12f, 0.14f, 1});
        Neon(w, MeshShape::Sphere, {x, 4.2f, z}, {0.3f, 0.3f, 0.3f}, {1, 0.75f, 0.4f, 1}, 1.5f);
        // Placed 0.2 below the bulb's centre, so just under the bulb, whose radius is 0.15.
        PointLight(w, {x, 4.0f, z}, {1, 0.7f, 0.4f, 1}, 2.2f, 8);
    }
    // The queue and passers-by.
    const Color clothes[] = {{0.1f, 0.6f, 0.9f, 1},
                             {0.9f, 0.2f, 0.5f, 1},
                             {0.95f, 0.8f, 0.2f, 1},
                             {0.3f, 0.85f, 0.4f, 1},
                             {0.6f, 0.3f, 0.9f, 1}};
    const Color skins[] = {{0.95f, 0.78f, 0.62f, 1}, {0.7f, 0.5f, 0.35f, 1}, {0.42f, 0.28f, 0.2f, 1}};
    const Color hairs[] = {{0.1f, 0.07f, 0.05f, 1}, {0.85f, 0.7f, 0.3f, 1}, {0.9f, 0.3f, 0.6f, 1}};
    for (int i = 0; i < 30; ++i) {
        // The first ten queue at y 0.16, the top of the pavement (0.08 plus half of 0.16), from z
        // 2 to 11.9. The other twenty are on the road at y 0, in four lanes from x 2 down to -1.9,
        // starting at z 22.
        Vec3 at =
            i < 10
                ? Vec3{-3.6f + 0.15f * static_cast<float>(i % 2), 0.16f, 2.0f + static_cast<float>(i) * 1.1f}
                : Vec3{2.0f - static_cast<float>(i % 4) * 1.3f, 0.0f, 8.0f + static_cast<float>(i) * 1.4f};
        // Skin, hair colour and the headwear picked in Figure all follow i % 3, so they come in
        // three fixed sets; with five clothes colours a look comes back after 15 figures.
        Figure(w, at, clothes[i % 5], skins[i % 3], hairs[i % 3], i);
    }
    // Bins, barriers and cars down the street.
    for (int i = 0; i < 8; ++i) {
        float z = 6 + static_cast<float>(i) * 6.5f, x = i % 2 ? 2.6f : -2.4f;
        Color paint = clothes[(i + 2) % 5];
        Shape(w, MeshShape::RoundedBox, {x, 0.6f, z}, {1.8f, 0.7f, 4.2f}, paint);
        Shape(w, MeshShape::RoundedBox, {x, 1.15f, z - 0.2f}, {1.6f, 0.55f, 2.2f}, {0.1f, 0.12f, 0.18f, 1});
        // A wheel is a cylinder 0.7 across and 0.25 long, tipped so its axis runs across the car.
        // Its centre at 0.35 is its radius, which rests it on the road.
        for (float wx : {-0.85f, 0.85f})
            for (float wz : {-1.4f, 1.4f})
                Shape(w, MeshShape::Cylinder, {x + wx, 0.35f, z + wz}, {0.7f, 0.25f, 0.7f},
                      {0.05f, 0.05f, 0.05f, 1})
                    ->rotation = {0, 0, 90};
        Shape(w, MeshShape::Cylinder, {x > 0 ? 5.5f : -5.5f, 0.6f, z + 2}, {0.6f, 0.9f, 0.6f},
              {0.2f, 0.35f, 0.25f, 1});
        Shape(w, MeshShape::Hemisphere, {x > 0 ? 5.5f : -5.5f, 1.05f, z + 2}, {0.62f, 0.2f, 0.62f},
              {0.18f, 0.3f, 0.22f, 1});
    }
    auto* dust = w.CreateObject("NeonDust")->AddComponent<ParticleSystem>();
    dust->gameObject()->transform().localPosition = {-5.5f, 3.6f, 4};
    dust->gameObject()->transform().localRotation = Euler(-40, 90, 0);
    dust->looping = true;
    // At 60 a second, each living 2.5 s, the steady stream comes to about 150 particles in the
    // air.
    dust->emissionRate = 60;
    dust->burstCount = 40;
    dust->startLifetime = 2.5f;
    dust->startSpeed = 1.2f;
    dust->spreadAngle = 60;
    dust->gravity = 0.3f;
    dust->startSize = 0.08f;
    dust->startColor = {1, 0.4f, 0.9f, 1};
    dust->endColor = {0.2f, 0.8f, 1, 0};
    dust->Play();
    // Runs the world for a second so that there is dust to draw. BM_RenderStreet does not step the
    // world afterwards, so its frames all draw this moment.
    w.Advance(1.0);
}

// Takes the times by value because it sorts them; callers move theirs in. There must be at least
// one, since the mean divides by their number and the last index is taken from it. The renderer's
// counts are read once, after the loop, and so describe the last frame.
void Report(benchmark::State& state, const Renderer& renderer, std::vector<double> ms, size_t renderers,
            const char* what) {
    std::sort(ms.begin(), ms.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= static_cast<double>(ms.size());
    // The index is rounded down: 120 frames give 118.8, so ms[118], the second slowest. The min
    // keeps it within the list.
    double p99 = ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
    state.counters["renderers"] = static_cast<double>(renderers);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["occluded"] = static_cast<double>(renderer.stats().occluded);
    state.counters["mean_ms"] = mean;
    state.counters["p99_ms"] = p99;
    std::printf("render %s, %zu shapes, %d draw calls at %dx%d: mean %.2f ms, p99 %.2f ms over %zu frames\n",
                what, renderers, renderer.stats().drawCalls, kWidth, kHeight, mean, p99, ms.size());
}

void BM_RenderStreet(benchmark::State& state) {
    static OffscreenContext context;
    // The library calls this function once for each Arg, and the statics let those calls share one
    // context. Creation is tried only once, so if it fails every Arg is skipped with the same
    // error.
    static bool created = context.Create(kWidth, kHeight);
    if (!created) {
        state.SkipWithError(context.error().c_str());
        return;
    }
    World world;
    // With Arg 0 the world stays empty, without even a camera. The loop below starts at 1, so Arg
    // 1 adds nothing and Arg 300 adds 299 rows of 8, which is 2392 shapes.
    if (state.range(0) > 0) BuildStreet(world);
    // Extra copies of the street's props to see how cost grows with objects alone.
    for (int i = 1; i < state.range(0); ++i)
        for (int k = 0; k < 8; ++k)
            Shape(world, static_cast<MeshShape>(k % 10),
                  {static_cast<float>(k) - 4, 0.5f, 30.0f + static_cast<float>(i)}, {0.5f, 0.5f, 0.5f},
                  {0.5f, 0.5f, 0.6f, 1});
    Renderer renderer;
    if (!bench::InitRenderer(state, renderer)) return;
    // An untimed frame takes the first-use costs out of the figures. The picture is saved before
    // Present, because a swap leaves the back buffer undefined.
    renderer.Render(world, kWidth, kHeight);
    if (state.range(0) == 1) renderer.Screenshot("/tmp/render_bench.png");
    context.Present();

    std::vector<double> ms;
    for (auto _ : state) {
        // The clock stops only after Present: GL may put work off, so timing Render alone would
        // miss much of the drawing.
        auto start = std::chrono::steady_clock::now();
        renderer.Render(world, kWidth, kHeight);
        context.Present();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, renderer, std::move(ms), world.FindObjectsOfType<MeshRenderer>().size(), "street");
}

// The gameplay scene run to 14 s, then drawn while it goes on (logic steps are not timed).
void BM_RenderGuardView(benchmark::State& state) {
    GameWorld world;
    OffscreenContext* view = bench::OpenGuardView(state, world, kWidth, kHeight);
    if (!view) return;
    OffscreenContext& context = *view;
    Renderer renderer;
    if (!bench::InitRenderer(state, renderer)) return;
    renderer.Render(world, kWidth, kHeight);
    renderer.Screenshot("/tmp/render_bench_guard.png");
    context.Present();

    std::vector<double> ms;
    for (auto _ : state) {
        // Stepping before the clock starts keeps the logic out of mean_ms and p99_ms. The loop is
        // not paused for it, so the library's own time column does include it.
        world.Step();
        auto start = std::chrono::steady_clock::now();
        renderer.Render(world, kWidth, kHeight);
        context.Present();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state, renderer, std::move(ms), world.FindObjectsOfType<MeshRenderer>().size(),
           "guard's view at 14 s");
}

// The same frames drawn by two renderers in turn, one leaving out what it found hidden and one
// drawing everything: the pair sees the same moment of the machine, so the difference holds up
// when other work shares it.
void BM_GuardViewOcclusionAB(benchmark::State& state) {
    GameWorld world;
    OffscreenContext* view = bench::OpenGuardView(state, world, kWidth, kHeight);
    if (!view) return;
    OffscreenContext& context = *view;
    Renderer on, off;
    if (!on.Init() || !off.Init()) {
        // If the first Init fails the second is not tried, so an empty error on the first renderer
        // means that the second one failed.
        state.SkipWithError(on.error().empty() ? off.error().c_str() : on.error().c_str());
        return;
    }
    off.SetOcclusionCulling(false);
    std::vector<double> onMs, offMs, onCpu, offCpu;
    // Starting from the largest value lets the first frame's count replace it in the min below.
    size_t fewest = SIZE_MAX, most = 0, leftOutSum = 0;
    auto since = [](auto start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        world.Step();
        // Each goes first every other frame, so neither gains from the order.
        const bool onFirst = onMs.size() % 2 == 0;
        // Both renderers draw the same step of the world. Each time is taken twice from one start:
        // once when Render returns, which is the submitting share, and again after Present for the
        // whole frame.
        for (Renderer* r : {onFirst ? &on : &off, onFirst ? &off : &on}) {
            auto start = std::chrono::steady_clock::now();
            r->Render(world, kWidth, kHeight);
            (r == &on ? onCpu : offCpu).push_back(since(start));
            context.Present();
            (r == &on ? onMs : offMs).push_back(since(start));
        }
        fewest = std::min(fewest, on.stats().occluded);
        most = std::max(most, on.stats().occluded);
        leftOutSum += on.stats().occluded;
    }
    // Works on a copy, so the lists keep their frame order. With 300 values it takes v[150], the
    // upper of the two middle ones; the list must not be empty.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["on_ms"] = median(onMs);
    state.counters["off_ms"] = median(offMs);
    state.counters["on_submit_ms"] = median(onCpu);
    state.counters["off_submit_ms"] = median(offCpu);
    state.counters["occluded_min"] = static_cast<double>(fewest);
    state.counters["occluded_max"] = static_cast<double>(most);
    state.counters["occluded_mean"] = static_cast<double>(leftOutSum) / static_cast<double>(onMs.size());
    // The count printed here is the last frame's alone; occluded_mean covers the whole run.
    std::printf(
        "guard's view at 14 s, medians: leaving hidden shapes out %.2f ms, drawing all %.2f ms (%zu left "
        "out)\n",
        median(onMs), median(offMs), on.stats().occluded);
}

}  // namespace

// A fixed count takes the scene through the same number of steps on a fast machine as on a slow
// one, so runs compare like with like.
BENCHMARK(BM_GuardViewOcclusionAB)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_RenderGuardView)->Unit(benchmark::kMillisecond)->Iterations(300);

// Arg: copies of an 8-shape row added behind the street (1 = the street alone, 0 = no camera:
// only the sky, the floor of what a frame costs here).
BENCHMARK(BM_RenderStreet)->Arg(0)->Arg(1)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(120);

namespace {

// Returns the process's exit code: 1 with a message on stderr if the context, the scene or the
// renderer cannot be set up, otherwise 0.
int PrintOverdraw(double seconds) {
    // Declared first so that it is destroyed last, after the renderer that draws through it.
    OffscreenContext context;
    if (!context.Create(kWidth, kHeight)) {
        std::fprintf(stderr, "no GL context: %s\n", context.error().c_str());
        return 1;
    }
    GameWorld world;
    std::string error;
    if (!bench::LoadGuardView(world, seconds, error)) {
        std::fprintf(stderr, "the gameplay scene does not load: %s\n", error.c_str());
        return 1;
    }
    Renderer renderer;
    if (!renderer.Init()) {
        std::fprintf(stderr, "%s\n", renderer.error().c_str());
        return 1;
    }
    // A few frames first, so the renderer has found what is hidden; what it leaves out is left out here.
    for (int i = 0; i < 24; ++i) {
        renderer.Render(world, kWidth, kHeight);
        context.Present();
    }
    // The world is not stepped between these frames, so the ids read next belong to the very
    // moment that is measured below.
    renderer.Render(world, kWidth, kHeight);
    const std::vector<const void*> leftOut = renderer.occlusion().leftOutIds();
    // When nothing is left out, this measurement would only repeat the one that follows.
    if (!leftOut.empty()) {
        OverdrawReport all = MeasureOverdraw(world, kWidth, kHeight);
        std::printf(
            "without leaving anything out: rasterised %.2f screens, passed depth %.2f, showing %.2f\n",
            all.Screens(all.Total(&OverdrawEntry::rasterised)),
            all.Screens(all.Total(&OverdrawEntry::passed)), all.Screens(all.Total(&OverdrawEntry::visible)));
    }
    OverdrawReport r = MeasureOverdraw(world, kWidth, kHeight, leftOut);
    std::printf("the renderer leaves out %zu shapes found hidden\n", leftOut.size());
    uint64_t hiddenRaster = 0;
    size_t hidden = 0;
    for (const OverdrawEntry& e : r.entries)
        if (e.visible == 0) ++hidden, hiddenRaster += e.rasterised;
    std::printf(
        "overdraw at %.1f s, %dx%d, %zu pieces: rasterised %.2f screens, passed depth %.2f, showing %.2f;"
        " %zu pieces show nothing and rasterise %.2f screens\n",
        seconds, kWidth, kHeight, r.entries.size(), r.Screens(r.Total(&OverdrawEntry::rasterised)),
        r.Screens(r.Total(&OverdrawEntry::passed)), r.Screens(r.Total(&OverdrawEntry::visible)), hidden,
        r.Screens(hiddenRaster));
    // A copy is sorted, so the report keeps its own order.
    std::vector<OverdrawEntry> worst = r.entries;
    // The min stops the subtraction from going below zero: 100 rasterised and 30 showing waste 70,
    // while 100 and 120 waste 0 instead of wrapping round to a huge number that would top the
    // table.
    auto waste = [](const OverdrawEntry& e) { return e.rasterised - std::min(e.rasterised, e.visible); };
    std::sort(worst.begin(), worst.end(),
              [&](const OverdrawEntry& a, const OverdrawEntry& b) { return waste(a) > waste(b); });
    std::printf("%-52s %10s %10s %10s\n", "object (most rasterised for least shown)", "rasterised", "passed",
                "showing");
    for (size_t i = 0; i < std::min<size_t>(25, worst.size()); ++i) {
        const OverdrawEntry& e = worst[i];
        // Stays as it is for an entry that has no source to name.
        std::string name = "?";
        if (e.source) {
            // Objects carry several shapes: name the part by its place among them.
            auto parts = e.source->gameObject()->GetComponents<MeshRenderer>();
            // The place counts from 0 among the object's mesh renderers, so its second shape is
            // shown as #1.
            size_t at = std::find(parts.begin(), parts.end(), e.source) - parts.begin();
            name = e.source->gameObject()->Path() + "#" + std::to_string(at) + " " +
                   std::string(EnumNames<MeshShape>::names[static_cast<size_t>(e.source->shape)]);
        }
        if (e.hull) name += " (hull)";
        std::printf("%-52s %10.3f %10.3f %10.3f\n", name.c_str(), r.Screens(e.rasterised),
                    r.Screens(e.passed), r.Screens(e.visible));
    }
    return 0;
}

}  // namespace

// The switch is recognised only as the first argument, and before the library sees the arguments,
// since it would be refused below as unknown. atof gives 0 for text that is not a number.
int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--overdraw") == 0)
        return PrintOverdraw(argc > 2 ? std::atof(argv[2]) : 14.0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
