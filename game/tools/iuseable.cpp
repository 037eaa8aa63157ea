#include "game/tools/iuseable.h"

#include "game/customers/customer_manager.h"
#include "game/state/gameplay_manager.h"

namespace vr::game {

// The male line gates both: a tool without one says nothing to anybody.
void IUseable::Respond(const std::string& male, const std::string& female) {
    if (male.empty()) return;
    CustomerManager* manager = CustomerManager::instance.Get();
    Customer* customer = manager ? manager->firstCustomer.Get() : nullptr;
    if (!customer) return;
    GameplayManager* gm = GameplayManager::instance.Get();
    if (!gm || !gm->customerResponse) return;
    if (customer->isMale) gm->customerResponse->PlayOneShot(male);
    else if (customer->isFemale) gm->customerResponse->PlayOneShot(female);
}

void IUseable::PickedItemResponse() { Respond(pickedResponse_Male, pickedResponse_Female); }

void IUseable::UsedItemResponse() { Respond(UsedResponse_Male, UsedResponse_Female); }

}  // namespace vr::game
