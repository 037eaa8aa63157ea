#pragma once
// Tools whose moves are not built yet. They can be picked, thrown and used like any tool; a use
// logs that the tool is not available yet and hands the item back, so the guard is never stuck.
#include "game/tools/iuseable.h"

namespace vr::game {

namespace tools {
// After the guard's own one-second check of direct-use tools, so a glove still comes back on
// that check's time and this only tidies up the guard's state.
inline constexpr float kHandBackDelay = 1.1f;
// Logs "<tool> is not available yet" and schedules the hand-back (PlayerDetection::ReturnItem).
void NotAvailableYet(IUseable& tool, const char* toolName);
}  // namespace tools

class BodyScanner : public IUseable {
public:
    void UseItem() override { StartScanning(); }
    void StartScanning() { tools::NotAvailableYet(*this, "BodyScanner"); }
};

class Boxing : public IUseable {
public:
    void UseItem() override { StartPunchingReactionOnCustomer(); }
    void StartPunchingReactionOnCustomer() { tools::NotAvailableYet(*this, "Boxing"); }
};

class BaseBallBat : public IUseable {
public:
    void UseItem() override { StartBatHitReactionOnCustomer(); }
    void StartBatHitReactionOnCustomer() { tools::NotAvailableYet(*this, "BaseBallBat"); }
};

class Razor : public IUseable {
public:
    void UseItem() override { RazorOnCustomer(); }
    void RazorOnCustomer() { tools::NotAvailableYet(*this, "Razor"); }
};

class Trimmer : public IUseable {
public:
    void UseItem() override { TrimmerOnCustomer(); }
    void TrimmerOnCustomer() { tools::NotAvailableYet(*this, "Trimmer"); }
};

class RocketBag : public IUseable {
public:
    void UseItem() override { RocketBagOnCustomer(); }
    void RocketBagOnCustomer() { tools::NotAvailableYet(*this, "RocketBag"); }
};

}  // namespace vr::game
