#pragma once
// The card naming the keys, shown over the first play until the player closes it (its button, or
// the button's key). Closing it is remembered, so later runs and restarts go without it. Keyboard
// and mouse only: once a finger has touched the screen the on-screen buttons speak for themselves.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace vr {
class ActionMap;
}

namespace vr::game {

class ControlsLegend : public Component {
public:
    // 1 once the player has closed the card; absent 0.
    static constexpr const char* SeenKey = "ControlsLegendSeen";

    // The card itself, a child: this object stays active to decide when it shows.
    Ref<GameObject> card;
    // The card's two columns, written from the player's keys: what to do, and the keys for it.
    Ref<Text> actionsColumn;
    Ref<Text> keysColumn;

    // The card's rows for these keys: the look first, then each action (or group of actions, as
    // the four moves) in the order declared.
    static std::vector<std::pair<std::string, std::string>> Rows(const ActionMap& map);

    static bool Seen();
    void Start() override;
    void Update() override;
    // The close button's action.
    void Dismiss();

    template <class V>
    static void Fields(V& v, ControlsLegend& c) {
        v("card", c.card);
        v("actionsColumn", c.actionsColumn);
        v("keysColumn", c.keysColumn);
    }
    template <class M>
    static void Methods(M& m) {
        m("Dismiss", &ControlsLegend::Dismiss);
    }

private:
    void WriteColumns(const ActionMap& map);
    bool dismissed_ = false;
    uint64_t columnsFor_ = 0;  // the key map version the columns were written from; 0: none yet
};

}  // namespace vr::game
