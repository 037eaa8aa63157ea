#pragma once
// A scripted player for headless runs that plays the door as a person would: turns to a tool on the
// table, picks it, turns to the customer and uses it, and now and then punches bare-handed or throws
// the tool in hand; gives verdicts with the stamps and with the panel. It follows the current quest
// and otherwise works through every tool in turn. Keeps the figures for the closing summary line.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/player/autoplay_guard.h"
#include "game/shared/features.h"
#include "platform/core/ref.h"
#include "platform/core/system.h"

namespace vr::game {

class Customer;
class Item;

class AutoplayTools : public System {
public:
    // A use after which the guard is not aiming again within this long counts as stuck.
    static constexpr float kStuckAfter = 20;

    void Update(World& world, float dt) override;

    // "summary: customers=N uses=U verdicts=V quests=Q stuck=S max_customers_alive=M tools_used=T"
    std::string Summary() const;

    int uses() const { return uses_; }
    int verdicts() const { return verdicts_; }
    int stuck() const { return stuck_; }
    int customers() const { return customers_; }
    int maxAlive() const { return maxAlive_; }
    int punches() const { return punches_; }
    int throws() const { return throws_; }
    int toolsUsed() const { return static_cast<int>(toolsUsed_.size()); }

private:
    enum class Step {
        Choose,
        ToTool,
        Holding,
        ToCustomer,
        AwaitBack,
        ToStreet,
        AwaitThrow,
        ToPunch,
        AwaitPunch,
        AwaitPanel
    };
    enum class Verdict { None, Approve, Reject };
    struct Plan {
        enum Kind { Use, Throw, Punch, Panel } kind = Use;
        Features tool = Features::none;
        Verdict verdict = Verdict::None;  // a panel verdict
    };

    void Count(World& world);
    void WatchStuck(double now);
    Plan Choose(const Customer& ready);
    Features NextRoundRobinTool();
    void Start(const Plan& plan, double now);
    void Go(Step step, double now);
    void Act(float dt, double now);
    Customer* Ready() const;
    Item* ToolItem(Features f) const;
    bool GuardAiming() const;

    AutoplayGuard guard_;
    Step step_ = Step::Choose;
    double stepSince_ = 0;
    Plan plan_;
    Ref<Item> item_;
    Ref<Customer> current_;  // the ready customer the plan is for
    int usesOnCurrent_ = 0;
    bool usedToolOnCurrent_ = false;
    int aimTry_ = 0;  // which point of the tool's box the view aims at

    double useAt_ = -1;  // the last use still waiting for the guard to be back
    int customers_ = 0, uses_ = 0, verdicts_ = 0, stuck_ = 0, maxAlive_ = 0, punches_ = 0, throws_ = 0;
    int plansDone_ = 0;
    std::set<Features> toolsUsed_;
    std::vector<Ref<Customer>> seen_;
    std::vector<Ref<Customer>> decided_;  // counted verdicts
    size_t roundRobin_ = 0;
    bool approveNext_ = true;
    bool panelNext_ = false;
};

}  // namespace vr::game
