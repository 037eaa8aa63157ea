#pragma once
// Small steps every tool's move shares: who stands in front, the quest report of a use, and giving
// the guard his hands back when there is nobody to use the tool on.
#include "game/shared/features.h"
#include "platform/core/game_object.h"

namespace vr::game {

class Customer;
class IUseable;
class FPSHandsAnimatorController;
class Item;

namespace tools {

// The customer the guard aims at, or nullptr.
Customer* CustomerInFront();
FPSHandsAnimatorController* Hands();
// UseItem progress for `feature`; the quest manager reads neither flag nor message.
void ReportUse(Features feature);
// The same, only for a customer who is a man or a woman.
void ReportUseFor(const Customer* customer, Features feature);
// Re-parents the item under `carrier` keeping its world pose. Its body turns kinematic while it
// rides: a body carried by a kinematic customer needs no contacts with them.
void Ride(Item& item, GameObject& carrier);
// The use found nobody: after the guard has entered the using state, hand the item back.
void HandBackSoon(IUseable& tool);

}  // namespace tools
}  // namespace vr::game
