#include "app/window/ui_runs.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/window/ui_shapes.h"

namespace vr::app {
namespace {

const ImVec2 kWhite{0.001f, 0.002f};

enum class Tri { White, Glyph, Shape };

// One triangle per entry, `size` pixels on a side, laid along x so each has its own place.
struct Mesh {
    std::vector<ImDrawVert> vtx;
    std::vector<ImDrawIdx> idx;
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
        return SplitSolidRuns(vtx.data(), idx.data(), static_cast<unsigned>(idx.size()), kWhite, minArea);
    }
};

struct Expect {
    bool solid;
    unsigned triangles;
};

TEST(UiRunsTest, SplitsByKindAndFoldsOnlySmallPlainRuns) {
    struct Case {
        const char* name;
        std::vector<std::pair<Tri, float>> tris;  // kind and size
        std::vector<Expect> runs;
    };
    const std::vector<Case> cases = {
        {"one kind is one run", {{Tri::White, 100}, {Tri::White, 100}}, {{true, 2}}},
        {"panel then text", {{Tri::White, 100}, {Tri::Glyph, 10}, {Tri::Glyph, 10}}, {{true, 1}, {false, 2}}},
        {"small plain bit between glyphs joins them",
         {{Tri::Glyph, 10}, {Tri::White, 5}, {Tri::Glyph, 10}},
         {{false, 3}}},
        {"a small shape never goes to the atlas program",
         {{Tri::Glyph, 10}, {Tri::Shape, 5}, {Tri::Glyph, 10}},
         {{false, 1}, {true, 1}, {false, 1}}},
        {"shapes and white pixels share a run", {{Tri::Shape, 5}, {Tri::White, 100}}, {{true, 2}}},
    };
    for (const Case& c : cases) {
        Mesh m;
        float x = 0;
        for (auto [kind, size] : c.tris) {
            m.Add(kind, x, size);
            x += size + 1;
        }
        std::vector<UiRun> runs = m.Split(1000);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        unsigned next = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].solid, c.runs[i].solid) << c.name << " run " << i;
            EXPECT_EQ(runs[i].count, c.runs[i].triangles * 3) << c.name << " run " << i;
            EXPECT_EQ(runs[i].first, next) << c.name << " run " << i;
            next += runs[i].count;
        }
    }
}

TEST(UiRunsTest, TriangleWithOneAtlasCornerIsTextured) {
    Mesh m;
    m.Add(Tri::White, 0, 100);
    m.vtx[1].uv = {0.5f, 0.5f};
    std::vector<UiRun> runs = m.Split(0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].solid);
}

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

UiPiece Piece(bool solid, float x0, float y0, float x1, float y1) {
    return {solid, {x0, y0, x1, y1}, -1};
}

// Drawing slot by slot must put every piece after each earlier piece it overlaps.
void ExpectOrderKept(const std::vector<UiPiece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].slot % 2, pieces[i].solid ? 0 : 1)
            << "piece " << i << " in a slot of the wrong program";
        for (size_t j = 0; j < i; ++j) {
            const ImVec4 &a = pieces[i].box, &b = pieces[j].box;
            bool overlap = a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
            if (overlap) {
                EXPECT_GE(pieces[i].slot, pieces[j].slot) << "piece " << i << " would go under " << j;
            }
        }
    }
}

TEST(UiRunsTest, SeparatePanelsWithTextNeedOnlyTwoSlots) {
    // Four panels in a row, each with its text on top.
    std::vector<UiPiece> pieces;
    for (int i = 0; i < 4; ++i) {
        float x = i * 100.0f;
        pieces.push_back(Piece(true, x, 0, x + 90, 50));
        pieces.push_back(Piece(false, x + 10, 10, x + 80, 40));
    }
    EXPECT_EQ(AssignSlots(pieces), 2);
    ExpectOrderKept(pieces);
}

TEST(UiRunsTest, APanelOverEarlierTextDrawsAfterIt) {
    // HUD text, then a pop-up panel over it with text of its own, then a plain piece elsewhere.
    std::vector<UiPiece> pieces = {Piece(true, 0, 0, 100, 40), Piece(false, 10, 10, 90, 30),
                                   Piece(true, 50, 0, 300, 200), Piece(false, 60, 20, 280, 60),
                                   Piece(true, 500, 500, 600, 600)};
    EXPECT_EQ(AssignSlots(pieces), 4);
    ExpectOrderKept(pieces);
    EXPECT_EQ(pieces[2].slot, 2);
    EXPECT_EQ(pieces[3].slot, 3);
    EXPECT_EQ(pieces[4].slot, 0);  // overlaps nothing: joins the first plain slot
}

TEST(UiRunsTest, SameKindOverlapSharesASlotInOrder) {
    std::vector<UiPiece> pieces = {Piece(false, 0, 0, 50, 50), Piece(false, 25, 25, 75, 75)};
    EXPECT_EQ(AssignSlots(pieces), 2);
    EXPECT_EQ(pieces[0].slot, 1);
    EXPECT_EQ(pieces[1].slot, 1);
}

TEST(UiRunsTest, TouchingEdgesDoNotCountAsOverlap) {
    std::vector<UiPiece> pieces = {Piece(false, 0, 0, 50, 50), Piece(true, 50, 0, 100, 50)};
    AssignSlots(pieces);
    EXPECT_EQ(pieces[1].slot, 0);
}

}  // namespace
}  // namespace vr::app
