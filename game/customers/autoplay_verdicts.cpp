#include "game/customers/autoplay_verdicts.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/world.h"

namespace vr::game {

namespace {
// Standing at the guard's spot, not just passing it.
constexpr float kStandingTolerance = 0.01f;

}  // namespace

void AutoplayVerdicts::Update(World& /*world*/, float /*dt*/) {
    CustomerManager* manager = CustomerManager::instance.Get();
    if (!manager) return;
    // Every customer is made straight into the queue (first or second), so the ones seen there and
    // still alive are all the customers there are: no walk over the world's objects.
    std::erase_if(seen_, [](const Ref<Customer>& r) { return !r; });
    for (Customer* c : {manager->firstCustomer.Get(), manager->secondCustomer.Get()}) {
        if (!c ||
            std::any_of(seen_.begin(), seen_.end(), [c](const Ref<Customer>& r) { return r.Get() == c; }))
            continue;
        ++customers_;
        seen_.emplace_back(c);
    }
    maxAlive_ = std::max(maxAlive_, static_cast<int>(seen_.size()));
    Customer* first = manager->firstCustomer.Get();
    // The walk's own arrival brings the next customer: deciding before it (the idle state can start a
    // little early) would leave nobody to send forward and the queue standing still.
    if (!first || first->isStampedByPlayer || !first->IsBreathingIdlePlaying() || !manager->playerPosition ||
        !manager->secondCustomer)
        return;
    Vec3 spot = manager->playerPosition->transform().position();
    if (glm::distance(first->transform()->position(), spot) > kStandingTolerance) return;
    if (approveNext_) {
        first->ApprovedWalk();
        ++approved_;
    } else {
        first->RejectedWalk();
        ++rejected_;
    }
    approveNext_ = !approveNext_;
}

std::string AutoplayVerdicts::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "summary: customers=%d approved=%d rejected=%d coins=%d max_customers_alive=%d quests=%d",
                  customers_, approved_, rejected_, StaticPlayerPrefs::PlayerCurrency(), maxAlive_,
                  StaticPlayerPrefs::CurrentTask());
    return line;
}

}  // namespace vr::game
