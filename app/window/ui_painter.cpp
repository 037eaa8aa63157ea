/*
 * Turns UI draw items into ImGui geometry, in list order, so later items cover earlier ones. Paint
 * hands each item to a rectangle, text or particle routine; rectangles and particles that name a
 * sprite go on to Sprite, which builds icons out of strokes, discs, boxes and triangles scaled to
 * the rect. Text is matched to a loaded font size, broken into lines and centred vertically as a
 * block. The painting methods share only the font table, which LoadFonts fills in rising size
 * order and FontFor searches.
 */
#include "app/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/window/skin_pictures.h"
#include "app/window/ui_shapes.h"
#include "platform/core/log.h"

namespace vr::app {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyph sizes baked into the atlas; drawing scales the nearest one above.
constexpr float kSizes[] = {13, 18, 24, 32, 44, 60, 80, 100};

// alphaScale lets one colour fade along with another, as the text outline does with its text; the
// product is clamped to 0..1 before packing.
ImU32 Col(Color c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)});
}
ImVec2 V(Vec2 v) {
    return {v.x, v.y};
}

// One sized read: a growing copy would hold up to twice the file at the start-up peak.
std::vector<unsigned char> ReadWhole(const char* path) {
    // Opening at the end makes tellg report the file size. A file that does not open counts as
    // size 0 and a failed tellg gives -1, so both return an empty vector.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// Screen y grows downwards, so positive degrees turn clockwise: the point (1, 0) turned by 90
// about the origin lands on (0, 1), below it.
ImVec2 Rotate(ImVec2 p, ImVec2 c, float degrees) {
    float r = degrees * 3.14159265f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    float x = p.x - c.x, y = p.y - c.y;
    return {c.x + x * cs - y * sn, c.y + x * sn + y * cs};
}

}  // namespace

bool UiPainter::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    const bool haveRegular = std::filesystem::exists(kRegular), haveBold = std::filesystem::exists(kBold);
    if (!haveRegular) {
        Log::Warning("Font {0} not found: text uses ImGui's built-in font", std::string(kRegular));
        return false;
    }
    // Latin-1 and a few arrows at the small sizes; the big (heading) sizes keep to ASCII so the
    // atlas stays a few megabytes.
    static const ImWchar wide[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2199, 0};
    // Range lists are inclusive pairs ended by a zero. They are static because the atlas keeps the
    // pointer and reads the list later, when it is built.
    static const ImWchar ascii[] = {0x0020, 0x007E, 0};
    regularFile_ = ReadWhole(kRegular);
    if (haveBold) boldFile_ = ReadWhole(kBold);
    auto add = [&io](std::vector<unsigned char>& file, float size, ImFontConfig& config,
                     const ImWchar* ranges) {
        if (file.empty()) return static_cast<ImFont*>(nullptr);
        return io.Fonts->AddFontFromMemoryTTF(file.data(), static_cast<int>(file.size()), size, &config,
                                              ranges);
    };
    for (float size : kSizes) {
        ImFontConfig config;
        // Double horizontal oversampling sharpens small glyphs at sub-pixel positions; large ones
        // gain little from it and would take twice the atlas width.
        config.OversampleH = size <= 32 ? 2 : 1;
        config.OversampleV = 1;
        // The vectors own the bytes and every size shares them. If the atlas owned them it would
        // free the same buffer once per size, and free memory that a vector still holds.
        config.FontDataOwnedByAtlas = false;
        const ImWchar* ranges = size <= 44 ? wide : ascii;
        ImFont* regular = add(regularFile_, size, config, ranges);
        ImFont* bold = haveBold ? add(boldFile_, size, config, ranges) : regular;
        // A missing bold face falls back to the regular one, so neither pointer in the table is
        // null. Sizes are appended in the rising order of kSizes, which the search in FontFor
        // depends on.
        if (regular) fonts_.push_back({size, regular, bold ? bold : regular});
    }
    return !fonts_.empty();
}

void UiPainter::ReleaseFontFiles() {
    // Swapped with empty ones: assigning {} would only clear them and keep their storage.
    std::vector<unsigned char>().swap(regularFile_);
    std::vector<unsigned char>().swap(boldFile_);
}

// Capacity is counted rather than size, because a vector that was merely cleared would report no
// bytes while still holding its storage.
size_t UiPainter::fontFileBytesHeld() const {
    return regularFile_.capacity() + boldFile_.capacity();
}

// Picks the first size that is at least 95% of the request, so a slight enlargement is accepted:
// 25 pixels needs 23.75 and takes 24, while 26 needs 24.7 and moves up to 32. Requests beyond the
// table use its largest font, scaled up; with no table at all, ImGui's current font is used.
ImFont* UiPainter::FontFor(float pixels, bool bold) const {
    if (fonts_.empty()) return ImGui::GetFont();
    for (const SizedFont& f : fonts_)
        if (f.size >= pixels * 0.95f) return bold ? f.bold : f.regular;
    return bold ? fonts_.back().bold : fonts_.back().regular;
}

void UiPainter::Paint(ImDrawList* dl, const std::vector<DrawItem>& items) const {
    for (const DrawItem& d : items) {
        if (d.color.a <= 0.001f && d.kind != DrawKind::Text) continue;
        switch (d.kind) {
            case DrawKind::Rect:
                PaintRect(dl, d);
                break;
            case DrawKind::Text:
                PaintText(dl, d);
                break;
            case DrawKind::Particle:
                PaintParticle(dl, d);
                break;
        }
    }
}

void UiPainter::PaintRect(ImDrawList* dl, const DrawItem& d) const {
    Rect r = d.rect;
    if (r.Empty()) return;
    // A partial fill keeps the left edge and pulls in the right one: a 200 wide bar at 0.25
    // becomes 50 wide. Negative amounts count as 0, which leaves no width, hence the second
    // emptiness test.
    if (d.fillAmount < 1) r.max.x = r.min.x + r.width() * std::max(0.0f, d.fillAmount);
    if (r.Empty()) return;
    // The sprite test comes first, so rotation has no effect on a rectangle that names a sprite.
    if (!d.sprite.empty()) {
        Sprite(dl, d.sprite, r, d.color, d.cornerRadius);
        return;
    }
    // A turned rectangle is a plain quad with square corners; cornerRadius is used only on the
    // upright path below.
    if (d.rotation != 0) {
        ImVec2 c = V(r.center());
        ImVec2 p[4] = {Rotate(V(r.min), c, d.rotation), Rotate({r.max.x, r.min.y}, c, d.rotation),
                       Rotate(V(r.max), c, d.rotation), Rotate({r.min.x, r.max.y}, c, d.rotation)};
        dl->AddQuadFilled(p[0], p[1], p[2], p[3], Col(d.color));
        return;
    }
    float rounding = std::min(d.cornerRadius, std::min(r.width(), r.height()) * 0.5f);
    FillRoundRect(dl, V(r.min), V(r.max), Col(d.color), rounding);
}

// Most icons are measured in fractions of s, the shorter side, and centred, so they keep their
// proportions in a rect that is not square. The names are tested in order, and `rounding` matters
// only to the final fallback.
void UiPainter::Sprite(ImDrawList* dl, const std::string& name, Rect r, Color color, float rounding) const {
    const ImVec2 c = V(r.center());
    const float w = r.width(), h = r.height(), s = std::min(w, h);
    const ImU32 col = Col(color);
    const ImU32 dark = Col({color.r * 0.55f, color.g * 0.45f, color.b * 0.2f, color.a});
    if (name == "crosshair") {
        // A thin ring with a dot and four ticks, dark-edged so it reads on any background.
        float t = std::max(1.5f, s * 0.07f);
        // The first pass lays down the dark edge and the second the colour on top. Dark strokes
        // are 2 pixels wider, leaving 1 pixel showing on each side: at s = 40 the widths are 4.8
        // and 2.8.
        for (int pass = 0; pass < 2; ++pass) {
            ImU32 k = pass ? col : Col({0, 0, 0, color.a * 0.6f});
            float wdt = pass ? t : t + 2;
            StrokeCircle(dl, c, s * 0.32f, k, 32, wdt);
            FillDisc(dl, c, t * (pass ? 0.9f : 1.4f), k);
            for (int i = 0; i < 4; ++i) {
                ImVec2 dir = i == 0   ? ImVec2(1, 0)
                             : i == 1 ? ImVec2(-1, 0)
                             : i == 2 ? ImVec2(0, 1)
                                      : ImVec2(0, -1);
                StrokeLine(dl, {c.x + dir.x * s * 0.36f, c.y + dir.y * s * 0.36f},
                           {c.x + dir.x * s * 0.5f, c.y + dir.y * s * 0.5f}, k, wdt);
            }
        }
    } else if (name == "circle" || name == "dot" || name == "knob") {
        FillDisc(dl, c, s * 0.5f, col);
    } else if (name == "ring") {
        // The stroke is centred on its radius, so the radius is reduced by half the thickness:
        // 0.46 s plus 0.04 s puts the outer edge exactly at 0.5 s.
        StrokeCircle(dl, c, s * 0.5f - s * 0.04f, col, 48, s * 0.08f);
    } else if (name == "coin") {
        FillDisc(dl, c, s * 0.5f, dark);
        FillDisc(dl, c, s * 0.42f, col);
        StrokeCircle(dl, c, s * 0.3f, dark, 32, std::max(1.0f, s * 0.06f));
        FillRoundRect(dl, {c.x - s * 0.05f, c.y - s * 0.18f}, {c.x + s * 0.05f, c.y + s * 0.18f}, dark,
                      s * 0.03f);
    } else if (name.rfind("arrow", 0) == 0) {
        // The points below describe an arrow pointing down and are then turned about the centre,
        // 90 degrees clockwise giving left. Any other name that starts with "arrow" stays pointing
        // down.
        float deg = name == "arrow_up" ? 180 : name == "arrow_left" ? 90 : name == "arrow_right" ? -90 : 0;
        ImVec2 p[7] = {{c.x - w * 0.18f, c.y - h * 0.5f},
                       {c.x + w * 0.18f, c.y - h * 0.5f},
                       {c.x + w * 0.18f, c.y},
                       {c.x + w * 0.45f, c.y},
                       {c.x, c.y + h * 0.5f},
                       {c.x - w * 0.45f, c.y},
                       {c.x - w * 0.18f, c.y}};
        for (ImVec2& q : p) q = Rotate(q, c, deg);
        // Points 0, 1, 2 and 6 form the shaft and 3, 4 and 5 the head. They meet along the centre
        // line without overlapping, so a translucent arrow has no darker band.
        dl->AddQuadFilled(p[0], p[1], p[2], p[6], col);
        dl->AddTriangleFilled(p[3], p[4], p[5], col);
    } else if (name == "star") {
        ImVec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            // Starts at the top, since -90 degrees is up when y grows downwards, and steps 36
            // degrees, alternating tips at 0.5 s with notches at 0.22 s.
            float a = -3.14159265f / 2 + i * 3.14159265f / 5, rr = (i % 2 ? 0.22f : 0.5f) * s;
            pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
        }
        // A star is concave, so it is filled as a fan of triangles from the centre; the modulo
        // joins the last point back to the first.
        for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
    } else if (name == "check") {
        float t = s * 0.14f;
        StrokeLine(dl, {c.x - s * 0.35f, c.y}, {c.x - s * 0.1f, c.y + s * 0.28f}, col, t);
        StrokeLine(dl, {c.x - s * 0.1f, c.y + s * 0.28f}, {c.x + s * 0.38f, c.y - s * 0.3f}, col, t);
    } else if (name == "cross" || name == "close") {
        float t = s * 0.14f, k = s * 0.32f;
        StrokeLine(dl, {c.x - k, c.y - k}, {c.x + k, c.y + k}, col, t);
        StrokeLine(dl, {c.x - k, c.y + k}, {c.x + k, c.y - k}, col, t);
    } else if (name == "pause") {
        FillRoundRect(dl, {c.x - s * 0.3f, c.y - s * 0.35f}, {c.x - s * 0.08f, c.y + s * 0.35f}, col,
                      s * 0.05f);
        FillRoundRect(dl, {c.x + s * 0.08f, c.y - s * 0.35f}, {c.x + s * 0.3f, c.y + s * 0.35f}, col,
                      s * 0.05f);
    } else if (name == "play") {
        dl->AddTriangleFilled({c.x - s * 0.3f, c.y - s * 0.38f}, {c.x + s * 0.38f, c.y},
                              {c.x - s * 0.3f, c.y + s * 0.38f}, col);
    } else if (name == "hand" || name == "fist") {
        FillRoundRect(dl, {c.x - s * 0.3f, c.y - s * 0.15f}, {c.x + s * 0.3f, c.y + s * 0.38f}, col,
                      s * 0.15f);
        // Four fingers, each 0.13 s wide and 0.15 s apart, run from -0.29 s to 0.29 s, just inside
        // the palm's width of 0.6 s.
        for (int i = 0; i < 4; ++i) {
            float x = c.x - s * 0.3f + s * 0.15f * i;
            FillRoundRect(dl, {x + s * 0.01f, c.y - s * 0.4f}, {x + s * 0.14f, c.y}, col, s * 0.06f);
        }
    } else if (name.rfind("skin_", 0) == 0 && PaintSkinPicture(dl, name, r, color)) {
        // The shop's picture skins, drawn in their own file.
    } else {
        // Unknown sprites show as their colour, so nothing is invisible.
        FillRoundRect(dl, V(r.min), V(r.max), col, std::min(rounding, s * 0.5f));
    }
}

// Splits at newlines, then fills each line greedily word by word. Wrapping collapses runs of
// spaces into one; without it paragraphs are kept as they are. A blank paragraph still gives an
// empty line, so its vertical space is preserved.
std::vector<std::string> UiPainter::WrapLines(ImFont* font, float size, const std::string& text, float width,
                                              bool wrap) const {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    for (std::string para; std::getline(paragraphs, para);) {
        if (!wrap || width <= 0) {
            lines.push_back(para);
            continue;
        }
        std::istringstream words(para);
        std::string line;
        for (std::string word; words >> word;) {
            std::string candidate = line.empty() ? word : line + " " + word;
            // The test for an empty line lets a word wider than the whole width stand on its own
            // line and overflow, rather than pushing an empty line before it.
            if (!line.empty() && font->CalcTextSizeA(size, 1e9f, 0, candidate.c_str()).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    // Callers may rely on at least one line: PaintText computes lines.size() - 1, which would wrap
    // round to a huge unsigned number for an empty list.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

// Goes through a DrawItem so overlay text gets the same layout as UI text; fields not set here,
// shadow and outline among them, keep the DrawItem defaults.
void UiPainter::Text(ImDrawList* dl, const std::string& text, Rect rect, float size, Color color,
                     TextAlign align, bool bold, bool wrap, float lineSpacing) const {
    DrawItem d;
    d.kind = DrawKind::Text;
    d.text = text;
    d.rect = rect;
    d.fontSize = size;
    d.color = color;
    d.align = align;
    d.bold = bold;
    d.wrap = wrap;
    d.lineSpacing = lineSpacing;
    PaintText(dl, d);
}

void UiPainter::PaintText(ImDrawList* dl, const DrawItem& d) const {
    if (d.text.empty() || d.fontSize <= 0.5f || d.color.a <= 0.001f) return;
    ImFont* font = FontFor(d.fontSize, d.bold);
    const float size = d.fontSize;
    std::vector<std::string> lines = WrapLines(font, size, d.text, d.rect.width(), d.wrap);
    const float lineHeight = size * std::max(0.1f, d.lineSpacing);
    // The last line counts only its font size, not the spacing after it: three lines of size 20 at
    // spacing 1.5 take 30 * 2 + 20 = 80, so in a rect 100 high the block starts 10 below the top.
    const float total = lineHeight * (lines.size() - 1) + size;
    float y = d.rect.min.y + (d.rect.height() - total) * 0.5f;  // centred vertically
    const float outline = std::max(1.0f, size * 0.06f);
    for (const std::string& line : lines) {
        float w = font->CalcTextSizeA(size, 1e9f, 0, line.c_str()).x;
        float x = d.align == TextAlign::Left    ? d.rect.min.x
                  : d.align == TextAlign::Right ? d.rect.max.x - w
                                                : d.rect.min.x + (d.rect.width() - w) * 0.5f;
        // Whole-pixel positions keep glyph edges crisp. Only the copy of y is rounded, so the
        // rounding error does not add up from line to line.
        x = std::round(x);
        float ly = std::round(y);
        if (d.shadow && d.shadowColor.a > 0)
            dl->AddText(font, size, {x + d.shadowOffset.x, ly + d.shadowOffset.y}, Col(d.shadowColor),
                        line.c_str());
        // Shadow, outline and text are drawn in that order, so the glyphs end up on top. The
        // outline's alpha is multiplied by the text's, so both fade together.
        if (d.outline) {
            // Four diagonal copies ring the glyphs as well as eight did at these widths, for half
            // the blended triangles (small glyph quads are what the software rasteriser pays for).
            ImU32 oc = Col(d.outlineColor, d.color.a);
            for (float sx : {-outline, outline})
                for (float sy : {-outline, outline})
                    dl->AddText(font, size, {x + sx, ly + sy}, oc, line.c_str());
        }
        dl->AddText(font, size, {x, ly}, Col(d.color), line.c_str());
        y += lineHeight;
    }
}

void UiPainter::PaintParticle(ImDrawList* dl, const DrawItem& d) const {
    if (!d.sprite.empty()) {
        Sprite(dl, d.sprite, d.rect, d.color, d.cornerRadius);
        return;
    }
    ImVec2 c = V(d.rect.center());
    // A radius of at least half the shorter side means a round particle: 8 by 8 with radius 4
    // becomes a disc of radius 4. Turning a disc changes nothing, so rotation is used only for the
    // quad below.
    if (d.cornerRadius >= std::min(d.rect.width(), d.rect.height()) * 0.5f) {
        FillDisc(dl, c, d.rect.width() * 0.5f, Col(d.color));
        return;
    }
    const Rect& r = d.rect;
    ImVec2 p[4] = {Rotate(V(r.min), c, d.rotation), Rotate({r.max.x, r.min.y}, c, d.rotation),
                   Rotate(V(r.max), c, d.rotation), Rotate({r.min.x, r.max.y}, c, d.rotation)};
    dl->AddQuadFilled(p[0], p[1], p[2], p[3], Col(d.color));
}

}  // namespace vr::app
