/*
 * Exercises the steps that prepare UI triangles for batched drawing, using hand-made geometry and
 * no GL context. SplitRuns cuts an index list into runs that one program can draw, AssignSlots
 * places pieces in numbered slots so that pieces apart can share a draw, and KeepTrianglesNear
 * drops triangles away from a box. Mesh feeds the first step, while Piece and ExpectOrderKept
 * build and check input for the second. The slot tests rest on one rule: slots are drawn in rising
 * order, and a slot's remainder by kUiKinds is its kind.
 */
#include "app/window/ui_runs.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/window/ui_shapes.h"

namespace vr::app {
namespace {

// Stands for the atlas's white pixel. Vertices that carry it need no texture, which makes a
// triangle plain.
const ImVec2 kWhite{0.001f, 0.002f};

enum class Tri { White, Glyph, Shape };

// One triangle per entry, `size` pixels on a side, laid along x so each has its own place.
struct Mesh {
    std::vector<ImDrawVert> vtx;
    std::vector<ImDrawIdx> idx;
    // Every triangle gets its own three vertices, so a test can change one corner's uv without
    // touching a neighbour. The triangle is right-angled with an area of size * size / 2.
    void Add(Tri kind, float x, float size) {
        ImVec2 uv = kind == Tri::White   ? kWhite
                    : kind == Tri::Glyph ? ImVec2{0.3f, 0.4f}
                                         : ImVec2{kDiscUvBase, kDiscUvBase};
        for (ImVec2 p : {ImVec2{x, 0}, ImVec2{x + size, 0}, ImVec2{x, size}}) {
            idx.push_back(static_cast<ImDrawIdx>(vtx.size()));
            vtx.push_back({p, uv, IM_COL32_WHITE});
        }
    }
    std::vector<UiRun> Split(float minArea) const {
        return SplitRuns(vtx.data(), idx.data(), static_cast<unsigned>(idx.size()), kWhite, minArea);
    }
};

// Counts triangles, whereas a UiRun counts indices, hence the factor of 3 in the checks.
struct Expect {
    UiKind kind;
    unsigned triangles;
};

constexpr UiKind kFlat = UiKind::Flat, kShape = UiKind::Shape, kAtlas = UiKind::Atlas;

// A small plain run can be drawn by a neighbour's program, which saves a switch. It joins the run
// before it, or the next one if it comes first. Glyph and shape runs are not merged into each
// other, however small, because each needs its own program.
TEST(UiRunsTest, SplitsByKindAndFoldsOnlySmallPlainRuns) {
    struct Case {
        const char* name;
        std::vector<std::pair<Tri, float>> tris;  // kind and size
        std::vector<Expect> runs;
    };
    const std::vector<Case> cases = {
        {"one kind is one run", {{Tri::White, 100}, {Tri::White, 100}}, {{kFlat, 2}}},
        {"panel then text",
         {{Tri::White, 100}, {Tri::Glyph, 10}, {Tri::Glyph, 10}},
         {{kFlat, 1}, {kAtlas, 2}}},
        {"small plain bit between glyphs joins them",
         {{Tri::Glyph, 10}, {Tri::White, 5}, {Tri::Glyph, 10}},
         {{kAtlas, 3}}},
        {"a small shape never goes to the atlas program",
         {{Tri::Glyph, 10}, {Tri::Shape, 5}, {Tri::Glyph, 10}},
         {{kAtlas, 1}, {kShape, 1}, {kAtlas, 1}}},
        {"a large plain middle and its curved corners part",
         {{Tri::White, 100}, {Tri::Shape, 5}},
         {{kFlat, 1}, {kShape, 1}}},
        {"a small plain bit after a shape joins the shape",
         {{Tri::Shape, 5}, {Tri::White, 5}},
         {{kShape, 2}}},
        {"a small plain bit first takes the next run's program",
         {{Tri::White, 5}, {Tri::Shape, 5}, {Tri::Glyph, 10}},
         {{kShape, 2}, {kAtlas, 1}}},
        {"a small plain bit alone stays flat", {{Tri::White, 5}}, {{kFlat, 1}}},
    };
    for (const Case& c : cases) {
        Mesh m;
        float x = 0;
        for (auto [kind, size] : c.tris) {
            m.Add(kind, x, size);
            x += size + 1;
        }
        // The limit of 1000 falls between the sizes used: a plain triangle of size 100 covers 5000
        // square pixels and one of size 5 only 12.5.
        std::vector<UiRun> runs = m.Split(1000);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        // Runs must follow one another without gap or overlap, so each starts where the indices of
        // the last one ended. Otherwise triangles would be lost or drawn twice.
        unsigned next = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].kind, c.runs[i].kind) << c.name << " run " << i;
            EXPECT_EQ(runs[i].count, c.runs[i].triangles * 3) << c.name << " run " << i;
            EXPECT_EQ(runs[i].first, next) << c.name << " run " << i;
            next += runs[i].count;
        }
    }
}

TEST(UiRunsTest, TriangleWithOneAtlasCornerIsTextured) {
    Mesh m;
    m.Add(Tri::White, 0, 100);
    // One corner off the white pixel makes the uv vary across the triangle, so it can no longer be
    // drawn as plain colour.
    m.vtx[1].uv = {0.5f, 0.5f};
    std::vector<UiRun> runs = m.Split(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, kAtlas);
}

TEST(UiRunsTest, TriangleWithOneShapeCornerOnTheWhitePixelIsNotAShape) {
    Mesh m;
    m.Add(Tri::Shape, 0, 100);
    // All three corners must carry shape coordinates for a shape. A mixed triangle falls back to
    // the atlas program.
    m.vtx[2].uv = kWhite;
    std::vector<UiRun> runs = m.Split(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].kind, kAtlas);
}

// A box holds left, top, right and bottom in x, y, z and w. The first run joins x 10 to 60 with x
// 200 to 230, giving 10 to 230, and its bottom is the taller triangle's 50.
TEST(UiRunsTest, RunBoundsCoverTheirTriangles) {
    Mesh m;
    m.Add(Tri::White, 10, 50);
    m.Add(Tri::White, 200, 30);
    m.Add(Tri::Glyph, 300, 8);
    std::vector<UiRun> runs = m.Split(0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FLOAT_EQ(runs[0].box.x, 10);
    EXPECT_FLOAT_EQ(runs[0].box.z, 230);
    EXPECT_FLOAT_EQ(runs[0].box.w, 50);
    EXPECT_FLOAT_EQ(runs[1].box.x, 300);
    EXPECT_FLOAT_EQ(runs[1].box.z, 308);
}

// The slot starts at -1 as a mark for not assigned yet, and AssignSlots fills it in.
UiPiece Piece(UiKind kind, float x0, float y0, float x1, float y1) {
    return {kind, {x0, y0, x1, y1}, -1};
}

// Drawing slot by slot must put every piece after each earlier piece it overlaps.
void ExpectOrderKept(const std::vector<UiPiece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        // With three kinds, flat pieces may use slots 0, 3, 6 and so on, shapes 1, 4, 7 and atlas
        // pieces 2, 5, 8.
        EXPECT_EQ(pieces[i].slot % kUiKinds, static_cast<int>(pieces[i].kind))
            << "piece " << i << " in a slot of the wrong program";
        for (size_t j = 0; j < i; ++j) {
            const ImVec4 &a = pieces[i].box, &b = pieces[j].box;
            // Strict comparisons, so boxes that only share an edge do not overlap and may be drawn
            // in either order.
            bool overlap = a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
            if (overlap) {
                // An equal slot is fine: it means the same kind, and pieces within one slot are
                // drawn in their list order.
                EXPECT_GE(pieces[i].slot, pieces[j].slot) << "piece " << i << " would go under " << j;
            }
        }
    }
}

TEST(UiRunsTest, SeparatePanelsWithTextNeedOneSlotOfEachKind) {
    // Four rounded panels in a row (plain middle, curved corners), each with its text on top.
    std::vector<UiPiece> pieces;
    for (int i = 0; i < 4; ++i) {
        float x = i * 100.0f;
        pieces.push_back(Piece(kFlat, x, 0, x + 90, 50));
        pieces.push_back(Piece(kShape, x, 0, x + 90, 50));
        pieces.push_back(Piece(kAtlas, x + 10, 10, x + 80, 40));
    }
    // The result is the number of slots, not of pieces: twelve pieces fit in slots 0, 1 and 2
    // because the panels are 10 apart.
    EXPECT_EQ(AssignSlots(pieces), 3);
    ExpectOrderKept(pieces);
}

TEST(UiRunsTest, APanelOverEarlierTextDrawsAfterIt) {
    // HUD text, then a pop-up panel over it with text of its own, then plain pieces elsewhere.
    std::vector<UiPiece> pieces = {Piece(kFlat, 0, 0, 100, 40),      Piece(kAtlas, 10, 10, 90, 30),
                                   Piece(kFlat, 50, 0, 300, 200),    Piece(kShape, 50, 0, 300, 200),
                                   Piece(kAtlas, 60, 20, 280, 60),   Piece(kFlat, 500, 500, 600, 600),
                                   Piece(kShape, 500, 500, 600, 600)};
    // The pop-up's flat piece overlaps the text in slot 2, so it needs the next flat slot, 3. Its
    // corners then take 4 and its own text 5, which makes six slots.
    EXPECT_EQ(AssignSlots(pieces), 6);
    ExpectOrderKept(pieces);
    EXPECT_EQ(pieces[1].slot, 2);
    EXPECT_EQ(pieces[2].slot, 3);
    EXPECT_EQ(pieces[3].slot, 4);
    EXPECT_EQ(pieces[4].slot, 5);
    EXPECT_EQ(pieces[5].slot, 0);  // overlaps nothing: joins the first flat slot
    EXPECT_EQ(pieces[6].slot, 1);
}

// For example, a shape over an atlas piece in slot 2 cannot use slot 1, which is drawn earlier,
// and slot 3 is flat, so it gets 4.
TEST(UiRunsTest, EachKindStartsFromTheSlotItNeeds) {
    // One piece over another: the same kind shares its slot, any other kind takes the next slot
    // of its own after it.
    struct Case {
        UiKind under, over;
        int overSlot;
    };
    const Case cases[] = {{kFlat, kFlat, 0},  {kFlat, kShape, 1},  {kFlat, kAtlas, 2},
                          {kShape, kFlat, 3}, {kShape, kShape, 1}, {kShape, kAtlas, 2},
                          {kAtlas, kFlat, 3}, {kAtlas, kShape, 4}, {kAtlas, kAtlas, 2}};
    for (const Case& c : cases) {
        std::vector<UiPiece> pieces = {Piece(c.under, 0, 0, 10, 10), Piece(c.over, 5, 5, 15, 15)};
        EXPECT_EQ(AssignSlots(pieces), c.overSlot + 1);
        EXPECT_EQ(pieces[0].slot, static_cast<int>(c.under));
        EXPECT_EQ(pieces[1].slot, c.overSlot)
            << static_cast<int>(c.over) << " over " << static_cast<int>(c.under);
    }
}

TEST(UiRunsTest, SameKindOverlapSharesASlotInOrder) {
    std::vector<UiPiece> pieces = {Piece(kAtlas, 0, 0, 50, 50), Piece(kAtlas, 25, 25, 75, 75)};
    // The count is the highest slot used plus one, so it is 3 even though slots 0 and 1 stay
    // empty.
    EXPECT_EQ(AssignSlots(pieces), 3);
    EXPECT_EQ(pieces[0].slot, 2);
    EXPECT_EQ(pieces[1].slot, 2);
}

TEST(UiRunsTest, TouchingEdgesDoNotCountAsOverlap) {
    std::vector<UiPiece> pieces = {Piece(kAtlas, 0, 0, 50, 50), Piece(kFlat, 50, 0, 100, 50)};
    AssignSlots(pieces);
    // Had the shared edge at x 50 counted as overlap, the flat piece would have been pushed to
    // slot 3.
    EXPECT_EQ(pieces[1].slot, 0);
}

TEST(UiRunsTest, OnlyTrianglesThatCanReachABoxAreKeptInTheirOrder) {
    // The box covers x 100..200, y 100..200; each case is one triangle, kept or not.
    const ImVec4 box{100, 100, 200, 200};
    struct Case {
        const char* name;
        ImVec2 a, b, c;
        bool kept;
    };
    const Case cases[] = {
        {"inside", {120, 120}, {150, 120}, {120, 150}, true},
        {"over the box", {0, 0}, {400, 0}, {0, 400}, true},
        {"crossing one edge", {190, 150}, {260, 150}, {190, 170}, true},
        {"far to the right", {300, 120}, {350, 120}, {300, 150}, false},
        {"far above", {120, 10}, {150, 10}, {120, 40}, false},
        {"within a pixel left of it", {50, 150}, {99.5f, 150}, {50, 160}, true},
        {"two pixels below it", {120, 202}, {150, 202}, {120, 230}, false},
        // Its bounds reach the box though its inside does not: kept, which only costs a little.
        {"bounds over the corner only", {150, 90}, {250, 90}, {250, 190}, true},
    };
    for (const Case& c : cases) {
        const ImDrawVert vtx[] = {
            {c.a, kWhite, IM_COL32_WHITE}, {c.b, kWhite, IM_COL32_WHITE}, {c.c, kWhite, IM_COL32_WHITE}};
        const unsigned idx[] = {0, 1, 2};
        std::vector<unsigned> out;
        // The box is tested with about a pixel to spare: a triangle ending at 99.5 is kept, while
        // one starting at 202, two pixels past the edge, is dropped.
        KeepTrianglesNear(vtx, idx, 3, box, out);
        EXPECT_EQ(out.size(), c.kept ? 3u : 0u) << c.name;
    }

    // Several at once, offset into a larger vertex array: the kept ones follow in order.
    Mesh m;
    // Only the triangles at x 120 and x 150 reach the box. They are the second and fourth, so
    // their indices are 3 to 5 and 9 to 11.
    for (float x : {0.0f, 120.0f, 300.0f, 150.0f, 500.0f}) {
        for (ImVec2 p : {ImVec2{x, 120}, ImVec2{x + 20, 120}, ImVec2{x, 140}}) {
            m.idx.push_back(static_cast<ImDrawIdx>(m.vtx.size()));
            m.vtx.push_back({p, kWhite, IM_COL32_WHITE});
        }
    }
    const std::vector<unsigned> idx(m.idx.begin(), m.idx.end());
    std::vector<unsigned> out = {7, 7, 7};  // appended to, not replaced
    KeepTrianglesNear(m.vtx.data(), idx.data(), idx.size(), box, out);
    // The kept indices are not renumbered, so they still refer to the original vertex array.
    EXPECT_EQ(out, (std::vector<unsigned>{7, 7, 7, 3, 4, 5, 9, 10, 11}));
}

}  // namespace
}  // namespace vr::app
