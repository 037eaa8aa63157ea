#pragma once

namespace vr::game {

// Registers Customer, CustomerManager, NextCustomer, GotoPosition and CasinoDoorOpenClose by name.
void RegisterCustomersComponents();

}  // namespace vr::game
