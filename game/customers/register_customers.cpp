/*
 * Ties the customer component types to the names they are registered under.
 */
#include "game/customers/register_customers.h"

#include "game/customers/casino_door_open_close.h"
#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/customers/goto_position.h"
#include "game/customers/next_customer.h"
#include "game/tools/body_scanner.h"  // the customer names its StopScanner
#include "platform/scene/component_registry.h"

namespace vr::game {

// The strings are separate from the class names, so renaming a class does not change its
// registered name; whatever looks it up by string depends on that.
void RegisterCustomersComponents() {
    RegisterComponent<Customer>("Customer");
    RegisterComponent<CustomerManager>("CustomerManager");
    RegisterComponent<NextCustomer>("NextCustomer");
    RegisterComponent<GotoPosition>("GotoPosition");
    RegisterComponent<CasinoDoorOpenClose>("CasinoDoorOpenClose");
}

}  // namespace vr::game
