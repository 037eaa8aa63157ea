#pragma once
// One picture skin of the shop's catalogue, authored on its own object.
#include <string>

#include "platform/core/component.h"

namespace vr::game {

class SkinData : public Component {
public:
    int skinID = 0;        // ownership is stored under it, so two entries with one id are owned together
    std::string skinName;  // authored only, never shown
    std::string skinSprite;
    int price = 0;
    bool isOwned = false;  // copied from the store when the shop loads

    template <class V>
    static void Fields(V& v, SkinData& c) {
        v("skinID", c.skinID);
        v("skinName", c.skinName);
        v("skinSprite", c.skinSprite);
        v("price", c.price);
        v("isOwned", c.isOwned);
    }
};

}  // namespace vr::game
