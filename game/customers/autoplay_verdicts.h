#pragma once
// A scripted player for headless runs: approves and rejects, in turn, whichever customer stands ready
// at the guard, and keeps the figures for the closing summary line.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace vr::game {

class Customer;

class AutoplayVerdicts : public System {
public:
    void Update(World& world, float dt) override;

    // "summary: customers=N approved=A rejected=R coins=C max_customers_alive=M quests=Q"
    std::string Summary() const;

    int customers() const { return customers_; }
    int approved() const { return approved_; }
    int rejected() const { return rejected_; }
    int maxAlive() const { return maxAlive_; }

private:
    int customers_ = 0;  // distinct customers seen
    int approved_ = 0;
    int rejected_ = 0;
    int maxAlive_ = 0;
    std::vector<Ref<Customer>> seen_;  // customers met in the queue, while they live
    bool approveNext_ = true;
};

}  // namespace vr::game
