/*
 * Paints the house ads over the game through an ImGui draw list and turns a click on a card's
 * button into closing it. Drawing and clicking both start from the ad service's current backend
 * and take their rectangles from one layout function, so the button is hit where it is drawn.
 * Nothing is kept between calls: what is showing and how long it has left are asked of the backend
 * each time. Banners are only drawn; clicks are taken just while a full-screen card is up.
 */
#include "app/window/ad_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/ui_painter.h"
#include "app/window/ui_shapes.h"
#include "platform/services/ad_service.h"
#include "platform/services/house_ads.h"

namespace vr::app {
namespace {

ImU32 Col(float r, float g, float b, float a = 1) {
    return ImGui::ColorConvertFloat4ToU32({r, g, b, a});
}

// Every measure is a share of the strip's height, so the strip scales as one piece. With a height
// of 50 the yellow tag spans 7.5 to 42.5 from the left edge, and the line of text starts 10
// further on, at 52.5.
void Banner(ImDrawList* dl, const UiPainter& painter, Rect r, const char* line) {
    float h = r.height();
    FillRoundRect(dl, {r.min.x, r.min.y}, {r.max.x, r.max.y}, Col(0.12f, 0.02f, 0.16f, 0.92f), h * 0.2f);
    StrokeRoundRect(dl, {r.min.x, r.min.y}, {r.max.x, r.max.y}, Col(1, 0.25f, 0.7f), h * 0.2f,
                    std::max(1.0f, h * 0.04f));
    Rect tag{{r.min.x + h * 0.15f, r.min.y + h * 0.2f}, {r.min.x + h * 0.85f, r.max.y - h * 0.2f}};
    FillRoundRect(dl, {tag.min.x, tag.min.y}, {tag.max.x, tag.max.y}, Col(1, 0.8f, 0.2f), h * 0.1f);
    painter.Text(dl, "AD", tag, h * 0.32f, {0.1f, 0.05f, 0.1f, 1}, TextAlign::Center, true, false);
    Rect text{{tag.max.x + h * 0.2f, r.min.y}, {r.max.x - h * 0.2f, r.max.y}};
    painter.Text(dl, line, text, h * 0.36f, {1, 0.9f, 0.97f, 1}, TextAlign::Left, true, false);
}

}  // namespace

HouseAds* AdOverlay::Current() {
    if (!AdService::instance) return nullptr;
    // The cast gives null for a null pointer as well as for a backend of another type, so callers
    // have one test to make.
    return dynamic_cast<HouseAds*>(AdService::instance->backend());
}

bool AdOverlay::Blocking() {
    HouseAds* ads = Current();
    return ads && ads->overlay() != HouseAds::Overlay::None;
}

// At 1280x720 the banner is 640 by 54 with a 7.2 gap below it, and the card is 792 by 504, from
// (244, 108) to (1036, 612). The second operand of each width's min ties it to the height, so a
// very wide screen does not stretch them.
AdOverlay::Layout AdOverlay::LayoutFor(Vec2 s) {
    Layout l;
    float bw = std::min(s.x * 0.5f, s.y * 1.2f), bh = std::max(24.0f, s.y * 0.075f);
    l.banner = {{(s.x - bw) * 0.5f, s.y - bh - s.y * 0.01f}, {(s.x + bw) * 0.5f, s.y - s.y * 0.01f}};
    l.secondBanner = {{(s.x - bw) * 0.5f, s.y * 0.01f}, {(s.x + bw) * 0.5f, s.y * 0.01f + bh}};
    float cw = std::min(s.x * 0.7f, s.y * 1.1f), ch = s.y * 0.7f;
    l.card = {{(s.x - cw) * 0.5f, (s.y - ch) * 0.5f}, {(s.x + cw) * 0.5f, (s.y + ch) * 0.5f}};
    // The button stops shrinking at 28, which takes over on screens less than 400 high. It hangs
    // from the card's top right corner, inset by a fifth of its own size.
    float cb = std::max(28.0f, s.y * 0.07f);
    l.close = {{l.card.max.x - cb * 1.2f, l.card.min.y + cb * 0.2f},
               {l.card.max.x - cb * 0.2f, l.card.min.y + cb * 1.2f}};
    return l;
}

void AdOverlay::Draw(ImDrawList* dl, const UiPainter& painter, Vec2 screen) const {
    HouseAds* ads = Current();
    if (!ads) return;
    Layout l = LayoutFor(screen);
    if (ads->bannerVisible()) Banner(dl, painter, l.banner, "Velvet Rope Club - the best door in town");
    if (ads->secondBannerVisible()) Banner(dl, painter, l.secondBanner, "New hands in the shop tonight");
    if (ads->overlay() == HouseAds::Overlay::None) return;

    const bool rewarded = ads->overlay() == HouseAds::Overlay::RewardedVideo;
    // Drawn after the banners, so they are dimmed along with the game.
    dl->AddRectFilled({0, 0}, {screen.x, screen.y}, Col(0, 0, 0, 0.7f));
    const Rect& c = l.card;
    const float h = c.height();
    // The colours run clockwise from the top left corner. This call cannot round corners, so the
    // outline that follows has radius 0 to fit it.
    dl->AddRectFilledMultiColor({c.min.x, c.min.y}, {c.max.x, c.max.y}, Col(0.35f, 0.05f, 0.45f),
                                Col(0.1f, 0.1f, 0.4f), Col(0.05f, 0.3f, 0.45f), Col(0.4f, 0.02f, 0.25f));
    StrokeRoundRect(dl, {c.min.x, c.min.y}, {c.max.x, c.max.y}, Col(1, 0.3f, 0.8f), 0,
                    std::max(2.0f, h * 0.008f));
    Rect title{{c.min.x, c.min.y + h * 0.12f}, {c.max.x, c.min.y + h * 0.32f}};
    painter.Text(dl, rewarded ? "REWARD VIDEO" : "VELVET ROPE CLUB", title, h * 0.1f, {1, 0.85f, 0.3f, 1},
                 TextAlign::Center, true, false);
    Rect message{{c.min.x + h * 0.08f, c.min.y + h * 0.36f}, {c.max.x - h * 0.08f, c.min.y + h * 0.62f}};
    painter.Text(dl, ads->currentMessage(), message, h * 0.065f, {1, 1, 1, 1}, TextAlign::Center, false,
                 true);

    // Held at zero so the countdown cannot go negative. The footer rounds up: 2.1 s left reads as
    // 3, and 0 appears only once the time has run out.
    const double left = std::max(0.0, ads->overlayRemaining());
    std::string footer = rewarded ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                         : ads->CanClose()
                             ? "Tap X to close"
                             : "Closes in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    Rect foot{{c.min.x, c.min.y + h * 0.72f}, {c.max.x, c.min.y + h * 0.85f}};
    painter.Text(dl, footer, foot, h * 0.05f, {0.9f, 0.9f, 1, 0.9f}, TextAlign::Center, false, false);

    // The close button is live on a rewarded video too (closing early forfeits the reward).
    bool live = rewarded || ads->CanClose();
    const Rect& x = l.close;
    ImVec2 centre{x.center().x, x.center().y};
    FillDisc(dl, centre, x.width() * 0.5f, live ? Col(0.95f, 0.95f, 1) : Col(0.5f, 0.5f, 0.55f, 0.6f));
    painter.Sprite(dl, "close", x, {0.15f, 0.05f, 0.2f, live ? 1.0f : 0.5f}, 0);
}

bool AdOverlay::Click(Vec2 pos, Vec2 screen) {
    HouseAds* ads = Current();
    if (!ads || ads->overlay() == HouseAds::Overlay::None) return false;
    // The size passed in has to be the one given to Draw, in the same units as the click, or the
    // hit area moves off the visible button.
    Rect close = LayoutFor(screen).close;
    // A little slack round the button: it is small on a phone.
    close.min -= Vec2{8, 8};
    // At 1280x720 this widens the target from 50.4 to 66.4 across.
    close.max += Vec2{8, 8};
    if (close.Contains(pos)) ads->Close();
    return true;
}

}  // namespace vr::app
