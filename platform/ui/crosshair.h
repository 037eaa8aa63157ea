#pragma once
// The aim mark at the centre of the screen: an image whose colour gameplay switches.
#include "platform/ui/image.h"

namespace vr {

class Crosshair : public Image {
public:
    Crosshair() {
        sprite = "crosshair";
        raycastTarget = false;  // never in the way of the buttons around it
    }

    template <class V>
    static void Fields(V& v, Crosshair& c) {
        Image::Fields(v, c);
    }
};

}  // namespace vr
