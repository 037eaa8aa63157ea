#include "app/window/skin_pictures.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "app/window/ui_shapes.h"

namespace vr::app {
namespace {

constexpr float kPi = 3.14159265f;

// Every picture draws in a 0..1 square mapped onto the rect, with colours given as 0xRRGGBB.
class Canvas {
public:
    Canvas(ImDrawList* list, Rect r, Color tint) : dl(list), r_(r), tint_(tint) {}

    ImVec2 P(float x, float y) const { return {r_.min.x + x * r_.width(), r_.min.y + y * r_.height()}; }
    float S(float len) const { return len * std::min(r_.width(), r_.height()); }
    ImU32 C(uint32_t rgb, float alpha = 1) const {
        return ImGui::ColorConvertFloat4ToU32(
            {((rgb >> 16) & 0xFF) / 255.0f * tint_.r, ((rgb >> 8) & 0xFF) / 255.0f * tint_.g,
             (rgb & 0xFF) / 255.0f * tint_.b, std::clamp(alpha * tint_.a, 0.0f, 1.0f)});
    }

    void Fill(uint32_t rgb) const { dl->AddRectFilled(P(0, 0), P(1, 1), C(rgb)); }
    // Top colour to bottom colour.
    void Gradient(uint32_t top, uint32_t bottom) const {
        dl->AddRectFilledMultiColor(P(0, 0), P(1, 1), C(top), C(top), C(bottom), C(bottom));
    }
    void Box(float x0, float y0, float x1, float y1, uint32_t rgb, float round = 0, float alpha = 1) const {
        FillRoundRect(dl, P(x0, y0), P(x1, y1), C(rgb, alpha), S(round));
    }
    void Disc(float x, float y, float radius, uint32_t rgb, float alpha = 1) const {
        FillDisc(dl, P(x, y), S(radius), C(rgb, alpha));
    }
    void Line(float x0, float y0, float x1, float y1, float width, uint32_t rgb, float alpha = 1) const {
        StrokeLine(dl, P(x0, y0), P(x1, y1), C(rgb, alpha), S(width));
    }
    void Tri(ImVec2 a, ImVec2 b, ImVec2 c, uint32_t rgb, float alpha = 1) const {
        dl->AddTriangleFilled(P(a.x, a.y), P(b.x, b.y), P(c.x, c.y), C(rgb, alpha));
    }
    // A five-pointed star; the inner radius is 0.42 of the outer one.
    void Star(float x, float y, float radius, uint32_t rgb, float turn = 0) const {
        const ImVec2 c = P(x, y);
        ImVec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            const float a = -kPi / 2 + turn + i * kPi / 5, rr = S(radius) * (i % 2 ? 0.42f : 1.0f);
            pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
        }
        for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], C(rgb));
    }
    // The band under the curve y(x) down to `bottom`, in vertical strips.
    void Under(const std::function<float(float)>& y, float bottom, uint32_t rgb, int strips = 24) const {
        // Without the fill fringe: neighbouring strips would show seams where their fringes overlap.
        const ImDrawListFlags flags = dl->Flags;
        dl->Flags &= ~ImDrawListFlags_AntiAliasedFill;
        for (int i = 0; i < strips; ++i) {
            const float x0 = float(i) / strips, x1 = float(i + 1) / strips;
            dl->AddQuadFilled(P(x0, y(x0)), P(x1, y(x1)), P(x1, bottom), P(x0, bottom), C(rgb));
        }
        dl->Flags = flags;
    }
    void Curve(const std::function<float(float)>& y, float width, uint32_t rgb, float alpha = 1,
               int steps = 24) const {
        for (int i = 0; i <= steps; ++i) {
            const float x = float(i) / steps;
            dl->PathLineTo(P(x, y(x)));
        }
        StrokePath(dl, false, C(rgb, alpha), S(width));
    }
    // A thin dark edge so the picture reads as a patch on any background.
    void Frame() const {
        StrokeRoundRect(dl, P(0, 0), P(1, 1), C(0x000000, 0.55f), 0, std::max(1.0f, S(0.025f)));
    }

    ImDrawList* dl;

private:
    Rect r_;
    Color tint_;
};

// A fixed scatter so every picture looks the same each frame: values in 0..1 from an index.
float Scatter(int i, int salt) {
    uint32_t h = uint32_t(i) * 2654435761u ^ uint32_t(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xFFFF) / 65535.0f;
}

void NeonStripes(const Canvas& k) {
    k.Fill(0x1A0B2E);
    const uint32_t neon[] = {0xFF3DA8, 0x3DF5FF, 0xB6FF3D};
    // Diagonal bands from the bottom left to the top right, each with a soft glow beside it.
    for (int i = -6; i <= 6; ++i) {
        const float x = i * 0.22f;
        const uint32_t col = neon[(i + 6) % 3];
        k.Line(x - 0.2f, 1.2f, x + 1.2f, -0.2f, 0.11f, col, 0.25f);
        k.Line(x - 0.2f, 1.2f, x + 1.2f, -0.2f, 0.05f, col);
    }
}

void Leopard(const Canvas& k) {
    k.Gradient(0xF0C46A, 0xD99A3C);
    // Rosettes on a jittered grid: a tawny centre inside a dark ring broken at one or two places.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            const int i = row * 5 + col;
            const float x = (col + 0.5f + (row % 2) * 0.5f) / 5 + (Scatter(i, 1) - 0.5f) * 0.08f;
            const float y = (row + 0.5f) / 5 + (Scatter(i, 2) - 0.5f) * 0.08f;
            const float size = 0.055f + Scatter(i, 3) * 0.025f;
            k.Disc(x, y, size, 0xC07A2C);
            const int gap = int(Scatter(i, 5) * 8);
            for (int blob = 0; blob < 8; ++blob) {
                if (blob == gap || blob == (gap + 3 + i % 2) % 8) continue;
                const float a = blob * 2 * kPi / 8 + Scatter(i, 4) * kPi;
                const float wobble = 1 + (Scatter(i * 8 + blob, 6) - 0.5f) * 0.3f;
                k.Disc(x + std::cos(a) * size * wobble, y + std::sin(a) * size * wobble, size * 0.3f,
                       0x2E1B0C);
            }
            // Small solid spots fill the space between the rosettes.
            k.Disc(x + 0.1f, y + 0.09f, 0.014f + Scatter(i, 7) * 0.01f, 0x2E1B0C);
        }
    }
}

void Checker(const Canvas& k) {
    constexpr int n = 6;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            k.Box(float(col) / n, float(row) / n, float(col + 1) / n, float(row + 1) / n,
                  (row + col) % 2 ? 0x141414 : 0xF4F4F4);
    // A club-pink sash across the flag.
    k.Line(-0.1f, 0.72f, 1.1f, 0.28f, 0.12f, 0xFF3DA8);
    k.Line(-0.1f, 0.72f, 1.1f, 0.28f, 0.03f, 0xFFD1EC);
}

void Flames(const Canvas& k) {
    k.Gradient(0x120404, 0x5A0A06);
    // Three layers of tongues, each narrower, brighter and shorter than the one behind.
    struct Layer {
        uint32_t colour;
        float top, width;
        int count;
    };
    const Layer layers[] = {
        {0xC41E0C, 0.18f, 0.26f, 6}, {0xFF6A13, 0.36f, 0.2f, 7}, {0xFFD23F, 0.58f, 0.13f, 8}};
    int seed = 0;
    for (const Layer& l : layers) {
        for (int i = 0; i < l.count; ++i, ++seed) {
            const float cx = (i + 0.5f) / l.count + (Scatter(seed, 7) - 0.5f) * 0.06f;
            const float tip = l.top + Scatter(seed, 8) * 0.16f;
            const float lean = (Scatter(seed, 9) - 0.5f) * 0.12f;
            const float half = l.width * 0.5f;
            // Body to shoulder, then shoulder to a leaning tip.
            const float shoulder = tip + (1 - tip) * 0.45f;
            k.dl->PathLineTo(k.P(cx - half, 1.02f));
            k.dl->PathLineTo(k.P(cx - half * 0.8f, shoulder));
            k.dl->PathLineTo(k.P(cx + lean, tip));
            k.dl->PathLineTo(k.P(cx + half * 0.8f, shoulder));
            k.dl->PathLineTo(k.P(cx + half, 1.02f));
            k.dl->PathFillConvex(k.C(l.colour));
        }
    }
    k.Box(0, 0.9f, 1, 1, 0xFFF2B0, 0, 0.5f);
}

void Stars(const Canvas& k) {
    k.Gradient(0x0B1340, 0x2A0F55);
    for (int i = 0; i < 28; ++i)
        k.Disc(Scatter(i, 11), Scatter(i, 12), 0.006f + Scatter(i, 13) * 0.008f, 0xFFFFFF, 0.8f);
    struct Big {
        float x, y, r, turn;
        uint32_t colour;
    };
    const Big big[] = {{0.3f, 0.32f, 0.2f, 0.1f, 0xFFD84A},
                       {0.72f, 0.62f, 0.15f, -0.2f, 0xFFFFFF},
                       {0.76f, 0.2f, 0.08f, 0.3f, 0xFF9CD9},
                       {0.22f, 0.78f, 0.09f, -0.1f, 0x9CF0FF}};
    for (const Big& b : big) {
        k.Disc(b.x, b.y, b.r * 0.9f, b.colour, 0.12f);
        k.Star(b.x, b.y, b.r, b.colour, b.turn);
    }
}

void Waves(const Canvas& k) {
    k.Gradient(0x8FD8FF, 0x2B7BD6);
    k.Disc(0.78f, 0.2f, 0.11f, 0xFFF0A0);
    const uint32_t sea[] = {0x1E88E5, 0x1565C0, 0x0D3B8C};
    for (int band = 0; band < 3; ++band) {
        const float base = 0.45f + band * 0.18f, amp = 0.045f, phase = band * 1.7f;
        auto y = [=](float x) { return base + amp * std::sin(x * 2 * kPi * 1.5f + phase); };
        k.Under(y, 1.01f, sea[band]);
        k.Curve(y, 0.022f, 0xFFFFFF, 0.85f);
    }
}

void GoldRope(const Canvas& k) {
    k.Gradient(0x7A1030, 0x3A0616);
    // Velvet folds.
    for (int i = 0; i < 6; ++i) k.Box(i / 6.0f + 0.07f, 0, i / 6.0f + 0.1f, 1, 0x000000, 0, 0.18f);
    // Brass posts with the rope hanging between them in a sag.
    const float left = 0.16f, right = 0.84f, hook = 0.36f;
    for (float x : {left, right}) {
        k.Box(x - 0.05f, hook, x + 0.05f, 0.92f, 0xC9962E, 0.02f);
        k.Box(x - 0.015f, hook, x + 0.005f, 0.92f, 0xFFE08A, 0.01f);
        k.Box(x - 0.1f, 0.88f, x + 0.1f, 0.95f, 0xA57A1F, 0.02f);
        k.Disc(x, hook - 0.02f, 0.065f, 0xE7B84A);
        k.Disc(x - 0.02f, hook - 0.04f, 0.02f, 0xFFF1B8);
    }
    // Twisted strands: alternating beads along the curve read as a braid.
    constexpr int beads = 22;
    for (int i = 0; i <= beads; ++i) {
        const float t = float(i) / beads;
        const float x = left + (right - left) * t;
        const float y = hook + 0.2f * (1 - (2 * t - 1) * (2 * t - 1));
        k.Disc(x, y, 0.032f, i % 2 ? 0xB8861F : 0xF2C14E);
        k.Disc(x - 0.008f, y - 0.01f, 0.01f, 0xFFF1B8, 0.8f);
    }
}

void Disco(const Canvas& k) {
    k.Fill(0x12051F);
    // Light rays from the ball in the club's colours.
    const uint32_t rays[] = {0xFF3DA8, 0x3DF5FF, 0xFFD23F, 0x8E5CFF};
    const ImVec2 c{0.5f, 0.42f};
    for (int i = 0; i < 12; ++i) {
        const float a0 = i * 2 * kPi / 12, a1 = a0 + 0.22f;
        k.Tri(c, {c.x + std::cos(a0) * 1.2f, c.y + std::sin(a0) * 1.2f},
              {c.x + std::cos(a1) * 1.2f, c.y + std::sin(a1) * 1.2f}, rays[i % 4], 0.45f);
    }
    // The ball: a disc of mirror tiles, brighter towards the upper left.
    const float radius = 0.26f;
    k.Disc(c.x, c.y, radius + 0.015f, 0x2A2A36);
    constexpr int tiles = 9;
    for (int row = 0; row < tiles; ++row) {
        for (int col = 0; col < tiles; ++col) {
            const float tx = c.x - radius + (col + 0.5f) * 2 * radius / tiles;
            const float ty = c.y - radius + (row + 0.5f) * 2 * radius / tiles;
            const float dx = tx - c.x, dy = ty - c.y;
            // Only whole tiles inside the ball; the far corner decides.
            const float fx = std::abs(dx) + radius / tiles * 0.5f, fy = std::abs(dy) + radius / tiles * 0.5f;
            if (fx * fx + fy * fy > radius * radius * 1.04f) continue;
            const float light =
                std::clamp(0.55f - (dx + dy) * 1.1f + Scatter(row * tiles + col, 21) * 0.25f, 0.2f, 1.0f);
            const uint32_t g = uint32_t(light * 255);
            const float half = radius / tiles * 0.85f;
            k.Box(tx - half, ty - half, tx + half, ty + half, (g << 16) | (g << 8) | std::min(255u, g + 20),
                  0.004f);
        }
    }
    k.Star(c.x - 0.1f, c.y - 0.11f, 0.05f, 0xFFFFFF);
    k.Line(c.x, 0, c.x, c.y - radius, 0.012f, 0xBBBBBB);
}

void Camo(const Canvas& k) {
    k.Fill(0x5B6B3A);
    const uint32_t patches[] = {0x2F3A1E, 0x8A7A4A, 0x3E4F2A};
    for (int i = 0; i < 18; ++i) {
        const float x = Scatter(i, 31), y = Scatter(i, 32), size = 0.07f + Scatter(i, 33) * 0.06f;
        const uint32_t col = patches[i % 3];
        for (int blob = 0; blob < 3; ++blob)
            k.Disc(x + (Scatter(i * 3 + blob, 34) - 0.5f) * size * 1.6f,
                   y + (Scatter(i * 3 + blob, 35) - 0.5f) * size,
                   size * (0.6f + Scatter(i * 3 + blob, 36) * 0.4f), col);
    }
}

void Sunset(const Canvas& k) {
    k.Gradient(0xFF7A59, 0x6A1B9A);
    k.Disc(0.5f, 0.62f, 0.3f, 0xFFD166);
    // Cut the sun into stripes the way a synth poster does.
    for (int i = 0; i < 5; ++i) {
        const float y = 0.55f + i * 0.06f;
        k.Box(0, y, 1, y + 0.012f + i * 0.006f, 0xB0306A);
    }
    k.Tri({0, 1}, {0.3f, 0.68f}, {0.6f, 1}, 0x2A0A3A);
    k.Tri({0.4f, 1}, {0.78f, 0.6f}, {1.1f, 1}, 0x3A0F4F);
    k.Box(0, 0.96f, 1, 1, 0x1A0524);
}

const std::map<std::string, void (*)(const Canvas&)>& Pictures() {
    static const std::map<std::string, void (*)(const Canvas&)> pictures{
        {"skin_neon_stripes", NeonStripes},
        {"skin_leopard", Leopard},
        {"skin_checker", Checker},
        {"skin_flames", Flames},
        {"skin_stars", Stars},
        {"skin_waves", Waves},
        {"skin_gold_rope", GoldRope},
        {"skin_disco", Disco},
        {"skin_camo", Camo},
        {"skin_sunset", Sunset},
    };
    return pictures;
}

}  // namespace

bool PaintSkinPicture(ImDrawList* dl, const std::string& name, Rect rect, Color tint) {
    auto it = Pictures().find(name);
    if (it == Pictures().end()) return false;
    if (rect.Empty()) return true;
    // Patterns run past the edges on purpose; the clip keeps them inside the image.
    dl->PushClipRect({rect.min.x, rect.min.y}, {rect.max.x, rect.max.y}, true);
    Canvas canvas(dl, rect, tint);
    it->second(canvas);
    canvas.Frame();
    dl->PopClipRect();
    return true;
}

}  // namespace vr::app
