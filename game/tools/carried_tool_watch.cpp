/*
 * Rescues a tool from a customer who is switched off or destroyed while the tool is on them. Arm
 * puts a watch on the customer, Update retires it once the tool no longer needs it, and OnDisable
 * does the rescue. The item reference doubles as the armed flag: once it is null, Update and
 * OnDisable do nothing.
 */
#include "game/tools/carried_tool_watch.h"

#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/state/gameplay_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace vr::game {

namespace {
// Starts at the parent, so an object does not count as being under itself.
bool IsUnder(const Transform* t, const Transform* ancestor) {
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}
}  // namespace

CarriedToolWatch* CarriedToolWatch::Arm(GameObject& customerObject, Item& item,
                                        std::function<void()> onLost) {
    for (const auto& c : customerObject.components())
        if (auto* old = dynamic_cast<CarriedToolWatch*>(c.get()); old && old->item == &item) old->Disarm();
    auto* watch = customerObject.AddComponent<CarriedToolWatch>();
    watch->item = Ref<Item>(&item);
    watch->onLost = std::move(onLost);
    return watch;
}

void CarriedToolWatch::Disarm() {
    // Cleared before Destroy, so an OnDisable that comes with the removal finds no item and
    // rescues nothing.
    item = nullptr;
    onLost = nullptr;
    world().Destroy(this);
}

bool CarriedToolWatch::StillNeeded() const {
    if (!item) return false;
    // Either reason is enough: the tool hangs under this customer, or the guard is still using it,
    // as with head-worn tools that never move.
    if (IsUnder(item->transform(), transform())) return true;
    PlayerDetection* detection = PlayerDetection::instance.Get();
    return detection && detection->isUsingItem && detection->lastPickedItem == item.Get();
}

void CarriedToolWatch::Update() {
    if (item && !StillNeeded()) Disarm();
}

void CarriedToolWatch::OnDisable() {
    if (!item) return;
    Item* rescued = item.Get();
    // Read before onLost and the new parent, which could both change the answer.
    const bool wasUsing = StillNeeded();
    if (onLost) onLost();
    item = nullptr;
    onLost = nullptr;
    if (IsUnder(rescued->transform(), transform())) {
        GameplayManager* gm = GameplayManager::instance.Get();
        Transform* table = gm && gm->equipmentsParent ? &gm->equipmentsParent->transform() : nullptr;
        rescued->transform()->SetParent(table, true);
    }
    rescued->gameObject()->SetActive(true);
    rescued->ReturnToTable();
    PlayerDetection* detection = PlayerDetection::instance.Get();
    // A guard who has since picked another tool keeps it.
    if (wasUsing && detection && detection->lastPickedItem == rescued) {
        detection->ReturnItem();
        detection->AfterTaskCompletedAcceptOrRejectPanel();
    }
    world().Destroy(this);
}

}  // namespace vr::game
