// Running tweens must not touch the heap once warmed up: counted through the global allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/component.h"
#include "tests/platform/tween/tween_fixture.h"

namespace {
// Atomic because any thread in the program may allocate. Relaxed order is enough, as only the
// total matters and no other data depends on it.
std::atomic<long> g_allocations{0};
}

// Replaces the allocator for the whole test program, so allocations made by the libraries and
// other tests linked in are counted too. A size of 0 becomes 1 because malloc(0) may return null,
// which would wrongly be reported as out of memory.
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Goes through the single-object form, so an array allocation is counted exactly once.
    return operator new(n);
}
// All four delete forms have to be replaced along with new, since the memory comes from malloc and
// must go back through free. Releases are not counted.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vr::testing {
namespace {

struct Glow : Component {
    float level = 0;
};

TEST_F(TweenTest, AThousandLoopingTweensRunWithoutAllocating) {
    int steps = 0;
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = Make("Box", {static_cast<float>(i), 0, 0});
        // The remainder splits the 1000 objects into five kinds of 200 each, which the totals at
        // the end rely on.
        switch (i % 5) {
            case 0:
                tween::Move(go->transform(), {0, 2, 0}, 1).SetRelative().SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tween::Rotate(go->transform(), Vec3{0, 180, 0}, 2).SetLoops(-1, LoopType::Incremental);
                break;
            case 2:
                tween::ShakePosition(go->transform(), 0.5f, 0.1f).SetLoops(-1).OnUpdate([&] { ++steps; });
                break;
            case 3: {
                Glow* g = go->AddComponent<Glow>();
                tween::Float(g, 0, 1, 0.7f, [g](float v) { g->level = v; }).SetLoops(-1, LoopType::Yoyo);
                break;
            }
            case 4:
                tween::NewSequence(world)
                    .Append(tween::Scale(go->transform(), 1.2f, 0.3f))
                    .AppendCallback([&] { ++steps; })
                    .Append(tween::Scale(go->transform(), 1.0f, 0.3f))
                    .SetLoops(-1);
                break;
        }
    }
    // Half a second of frames lets buffers reach their working size before counting starts. The
    // 600 counted frames then cover 10 seconds, so the tweens pass through many loops.
    for (int i = 0; i < 30; ++i) tweens->Update(world, 1.0f / 60);
    const long before = g_allocations.load();
    for (int i = 0; i < 600; ++i) tweens->Update(world, 1.0f / 60);
    EXPECT_EQ(g_allocations.load() - before, 0);
    // The 1000 top-level tweens plus two scale tweens inside each of the 200 sequences give 1400;
    // the callbacks between them are not counted.
    EXPECT_EQ(tweens->ActiveCount(), 1000 + 200 * 2);  // sequences count their steps
    // The 200 shakes add one step per frame, 120000 over the counted frames alone. The warm-up
    // frames and the sequence callbacks push the total above that.
    EXPECT_GT(steps, 200 * 600);
}

TEST_F(TweenTest, ReusedSlotsKeepTheirRoomWhenShortTweensComeAndGo) {
    GameObject* go = Make("Box");
    // Each sequence lasts 0.1 seconds, a 0.05 move and a 0.05 pause. Ten frames cover about 0.17
    // seconds, so all 50 have finished when a burst returns.
    auto burst = [&] {
        for (int i = 0; i < 50; ++i)
            tween::NewSequence(world)
                .Append(tween::Move(go->transform(), {1, 0, 0}, 0.05f))
                .AppendInterval(0.05f);
        for (int i = 0; i < 10; ++i) tweens->Update(world, 1.0f / 60);
    };
    burst();
    burst();
    ASSERT_EQ(tweens->ActiveCount(), 0);
    // Playing and retiring them again needs no new memory beyond what creating them asks for.
    for (int i = 0; i < 50; ++i)
        tween::NewSequence(world)
            .Append(tween::Move(go->transform(), {1, 0, 0}, 0.05f))
            .AppendInterval(0.05f);
    // Read after the third batch is created, so the cost of building the sequences is left out and
    // only playing and retiring them must be free of allocations.
    const long before = g_allocations.load();
    for (int i = 0; i < 10; ++i) tweens->Update(world, 1.0f / 60);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(tweens->ActiveCount(), 0);
}

}  // namespace
}  // namespace vr::testing
