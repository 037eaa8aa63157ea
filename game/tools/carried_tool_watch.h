#pragma once
// Rides on a customer while a tool of the guard's is on them or their reaction holds the guard's
// hands. If the customer is switched off or destroyed first, the tool is put back on the table and
// the guard gets his hands back, instead of the item going down with the customer.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class Item;

class CarriedToolWatch : public Component {
public:
    Ref<Item> item;
    // The tool's own tidy-up (its tweens and timers), run before the item is rescued.
    std::function<void()> onLost;

    // Watches `customerObject` for the item; replaces a watch already there for the same item.
    static CarriedToolWatch* Arm(GameObject& customerObject, Item& item, std::function<void()> onLost);
    // The tool finished normally: nothing more to watch.
    void Disarm();

    void Update() override;
    void OnDisable() override;

private:
    bool StillNeeded() const;
};

}  // namespace vr::game
