#pragma once
// Small components placed on panels. Two ask the advertising service for ads whenever
// their object is switched on (only while the network is reachable, and only when the scene holds
// the service); the third brings a panel back the first time its own object is switched off.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

// Requests the small banner and then the second banner on every enable.
class Show_Ad_Banner : public Component {
public:
    void OnEnable() override;
};

// Requests an interstitial on every enable.
class Show_Ad_Interstitial : public Component {
public:
    void OnEnable() override;
};

// On disable: activates Panel, then clears it, so only the first disable brings it back.
class ShowInter : public Component {
public:
    Ref<GameObject> Panel;

    void OnDisable() override;

    template <class V>
    static void Fields(V& v, ShowInter& c) {
        v("Panel", c.Panel);
    }
};

}  // namespace vr::game
