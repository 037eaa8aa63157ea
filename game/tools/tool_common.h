#pragma once
// Small steps every tool's move shares: who stands in front, the quest report of a use, and giving
// the guard his hands back when there is nobody to use the tool on.
#include "game/shared/features.h"

namespace vr::game {

class Customer;
class IUseable;
class FPSHandsAnimatorController;

namespace tools {

// The customer the guard aims at, or nullptr.
Customer* CustomerInFront();
FPSHandsAnimatorController* Hands();
// UseItem progress for `feature`; the quest manager reads neither flag nor message.
void ReportUse(Features feature);
// The same, only for a customer who is a man or a woman.
void ReportUseFor(const Customer* customer, Features feature);
// The use found nobody: after the guard has entered the using state, hand the item back.
void HandBackSoon(IUseable& tool);

}  // namespace tools
}  // namespace vr::game
