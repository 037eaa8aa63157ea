#pragma once
// Draws our house ads over the game: banner strips and the full-screen interstitial and rewarded
// cards with their close button, and takes the clicks meant for them.
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

struct ImDrawList;

namespace vr {
class HouseAds;
}

namespace vr::app {

class UiPainter;

class AdOverlay {
public:
    // The house ads behind the scene's ad service, or nullptr (no service, or another backend).
    static HouseAds* Current();

    // A card covers the game: clicks go to it and the mouse should be free.
    static bool Blocking();
    void Draw(ImDrawList* dl, const UiPainter& painter, Vec2 screen) const;
    // True when the overlay took a click at this point (the close button, or anything under a card).
    bool Click(Vec2 pos, Vec2 screen);

    struct Layout {
        Rect banner, secondBanner, card, close;
    };
    static Layout LayoutFor(Vec2 screen);
};

}  // namespace vr::app
