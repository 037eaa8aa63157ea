#pragma once
// A place on the table. Tools are templates and cannot name scene objects, so each slot tells its
// item, as it wakes, that this is where the item goes back to.
#include "game/player/item.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class ItemTableSlot : public Component {
public:
    Ref<Item> item;

    void Awake() override {
        if (item) item->itemsTablePosition = Ref<GameObject>(gameObject());
    }

    template <class V>
    static void Fields(V& v, ItemTableSlot& c) {
        v("item", c.item);
    }
};

}  // namespace vr::game
