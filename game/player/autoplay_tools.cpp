/*
 * Plays the door as a state machine that moves on by at most one step a frame. Update first brings
 * the figures up to date, then acts only while the rig, the detector and the equipment are active
 * in the scene. In Choose a plan is made for the customer standing ready, Start turns it into a
 * first step, and Act carries it through until it is back at Choose. Go stamps the start of each
 * step, and every step but Choose has a time limit, so a game that does not respond cannot hold
 * the bot there.
 */
#include "game/player/autoplay_tools.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>

#include "game/customers/customer.h"
#include "game/customers/customer_manager.h"
#include "game/player/item.h"
#include "game/player/player_detection.h"
#include "game/quests/ac_quest_manager.h"
#include "game/state/gameplay_manager.h"
#include "game/state/static_player_prefs.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace vr::game {

namespace {
constexpr float kStandingTolerance = 0.01f;
constexpr float kChestHeight = 1.2f;
constexpr float kHoldSettle = 0.35f;  // the tween into the hand
constexpr float kAimPatience = 0.6f;  // on target this long without a pick: try another point
constexpr float kGiveUp = 8.0f;       // a step that goes nowhere for this long is dropped
constexpr float kThrowWait = 3.6f;    // a thrown item is back on the table after 3 s
constexpr float kPunchWait = 1.6f;
constexpr float kPanelWait = 4.0f;  // the panel's verdict lands after 2 s

// Every tool but the stamps, in the order the bot works through them when no quest asks.
constexpr std::array<Features, 14> kRoundRobin{
    Features::Headphone,   Features::Scanner,     Features::BoxingGlove,  Features::Facelock,
    Features::HorseMask,   Features::Razor,       Features::DrunkMeter,   Features::Knucle,
    Features::Helmet,      Features::XrayScanner, Features::HaireMachine, Features::FeverChecker,
    Features::BaseballBat, Features::JetBag,
};

PlayerDetection* Detection() {
    return PlayerDetection::instance.Get();
}

bool Decided(const Customer& c) {
    return c.isAccepeted || c.isRejected;
}
}  // namespace

// Counting and the stuck check come before the early returns, so the figures stay right, and a
// pending use keeps ageing, in frames where the bot cannot act.
void AutoplayTools::Update(World& world, float dt) {
    const double now = world.time.time;
    Count(world);
    WatchStuck(now);
    if (!guard_.Attach(world)) return;
    GameplayManager* gm = GameplayManager::instance.Get();
    if (!gm || !gm->equipmentsParent || !gm->equipmentsParent->activeInHierarchy()) return;
    Act(dt, now);
}

// Takes the figures by watching the scene, not from the bot's own presses, so a verdict counts
// whichever way it was given.
void AutoplayTools::Count(World& world) {
    CustomerManager* manager = CustomerManager::instance.Get();
    if (!manager) return;
    int alive = 0;
    for (const auto& o : world.Objects())
        if (o->IsAlive() && o->GetComponent<Customer>()) ++alive;
    maxAlive_ = std::max(maxAlive_, alive);
    // Drops references to customers that are gone. The totals are separate counters and do not
    // shrink with the lists.
    std::erase_if(seen_, [](const Ref<Customer>& r) { return !r; });
    std::erase_if(decided_, [](const Ref<Customer>& r) { return !r; });
    auto known = [](const std::vector<Ref<Customer>>& list, const Customer* c) {
        return std::any_of(list.begin(), list.end(), [c](const Ref<Customer>& r) { return r.Get() == c; });
    };
    // A customer counts once, when first seen in either of the two front places of the queue;
    // others in the scene add only to the peak of customers alive.
    for (Customer* c : {manager->firstCustomer.Get(), manager->secondCustomer.Get()}) {
        if (!c || known(seen_, c)) continue;
        ++customers_;
        seen_.emplace_back(c);
    }
    // The customer's flags stay set after the verdict, so the second list is what keeps one
    // verdict from being counted again each frame.
    for (const Ref<Customer>& r : seen_)
        if (r && Decided(*r) && !known(decided_, r.Get())) {
            ++verdicts_;
            decided_.push_back(r);
        }
}

// The guard is free for a new action: detecting, with nothing picked and nothing in use. Both the
// stuck check and the waiting steps rely on this test.
bool AutoplayTools::GuardAiming() const {
    PlayerDetection* d = Detection();
    return d && d->isDetecting && !d->isPickingItem && !d->isUsingItem;
}

// Follows the last use until the guard aims again. A use at 100 s is counted as stuck on the first
// check past 120 s, and clearing the time to -1 keeps it from being counted twice.
void AutoplayTools::WatchStuck(double now) {
    if (useAt_ < 0) return;
    if (GuardAiming()) {
        useAt_ = -1;
    } else if (now - useAt_ > kStuckAfter) {
        ++stuck_;
        Log::Warning("autoplay: the guard is not back to aiming {0} s after a use", kStuckAfter);
        useAt_ = -1;
    }
}

// Asks for a closer stand than the panel does, 0.01 against 0.1, so the bot acts only when the
// customer has really come to rest on the spot.
Customer* AutoplayTools::Ready() const {
    CustomerManager* manager = CustomerManager::instance.Get();
    Customer* c = manager ? manager->firstCustomer.Get() : nullptr;
    if (!c || !c->gameObject()->activeInHierarchy() || Decided(*c) || !manager->playerPosition)
        return nullptr;
    if (glm::distance(c->transform()->position(), manager->playerPosition->transform().position()) >
        kStandingTolerance)
        return nullptr;
    return c->IsBreathingIdlePlaying() ? c : nullptr;
}

// Null when no matching tool is found on the table; Start then stays in Choose and a new plan is
// made on a later frame.
Item* AutoplayTools::ToolItem(Features f) const {
    GameplayManager* gm = GameplayManager::instance.Get();
    if (!gm || !gm->equipmentsParent) return nullptr;
    for (Item* item : gm->equipmentsParent->GetComponentsInChildren<Item>(false))
        if (item->features == f) return item;
    return nullptr;
}

// A tool enters the used set only when its use button was pressed, so one whose plan was dropped
// is offered again. Once all 14 are used, the shared counter takes over; throw plans advance it
// too.
Features AutoplayTools::NextRoundRobinTool() {
    // Tools not used yet first, then in turn.
    for (Features f : kRoundRobin)
        if (!toolsUsed_.count(f)) return f;
    return kRoundRobin[roundRobin_++ % kRoundRobin.size()];
}

AutoplayTools::Plan AutoplayTools::Choose(const Customer& ready) {
    CustomerManager* manager = CustomerManager::instance.Get();
    // The bot gives a verdict only while a second customer is waiting behind this one; until then
    // it keeps using tools.
    const bool canDecide = manager && manager->secondCustomer;
    ++plansDone_;
    // Counting from 1, plans 5, 11 and 17 are punches and plans 8 and 26 are throws. Plan 17 fits
    // both rules and is a punch because that test comes first. These come before any quest.
    if (plansDone_ % 6 == 5) return {Plan::Punch};
    if (plansDone_ % 9 == 8) return {Plan::Throw, kRoundRobin[roundRobin_++ % kRoundRobin.size()]};

    auto verdict = [&](Verdict v) -> Plan {
        PlayerDetection* d = Detection();
        // The panel decides for whoever the guard last aimed a tool at: only after a tool on this one.
        const bool panel = panelNext_ && usedToolOnCurrent_ && d && d->customerInFront == &ready;
        // Flips on every verdict, whether or not the panel could be used: the first goes by stamp,
        // and the second asks for the panel but falls back to a stamp if its conditions fail.
        panelNext_ = !panelNext_;
        if (panel) return {Plan::Panel, Features::none, v};
        return {Plan::Use, v == Verdict::Approve ? Features::ApprovalStamp : Features::RejectionStamp};
    };
    auto verdictOrTool = [&](Verdict v) -> Plan {
        // A tool first now and then, so the panel gets its turn and the customer a reaction.
        if (!canDecide || (usesOnCurrent_ == 0 && plansDone_ % 2 == 0)) {
            Features f = NextRoundRobinTool();
            if (f == Features::JetBag && !canDecide) f = Features::Headphone;
            return {Plan::Use, f};
        }
        return verdict(v);
    };

    const AC_QuestData* quest =
        AC_QuestManager::instance ? AC_QuestManager::instance->CurrentQuest() : nullptr;
    if (quest) {
        switch (quest->objectiveType) {
            case QuestObjectiveType::PickItem:
            case QuestObjectiveType::UseItem:
                if (quest->requiredItem != Features::none) {
                    // A stamp waits for the queue like any verdict.
                    const bool stamp = quest->requiredItem == Features::ApprovalStamp ||
                                       quest->requiredItem == Features::RejectionStamp;
                    // A stamp quest that has to wait for the queue falls through to the free
                    // choice at the end.
                    if (!stamp || canDecide) return {Plan::Use, quest->requiredItem};
                }
                break;
            case QuestObjectiveType::ApproveCustomer:
                return verdictOrTool(Verdict::Approve);
            case QuestObjectiveType::RejectCustomer:
                return verdictOrTool(Verdict::Reject);
        }
    }
    // Without a quest to follow, a customer gets at least two uses before a verdict, and verdicts
    // then alternate, starting with an approval.
    if (usesOnCurrent_ < 2 || !canDecide) return {Plan::Use, NextRoundRobinTool()};
    const Verdict v = approveNext_ ? Verdict::Approve : Verdict::Reject;
    approveNext_ = !approveNext_;
    return verdict(v);
}

// The one place that changes the step, so the step's clock and the aiming point always start
// afresh with it.
void AutoplayTools::Go(Step step, double now) {
    step_ = step;
    stepSince_ = now;
    aimTry_ = 0;
}

// Leaves the step untouched when the tool cannot be found, so the clock of Choose runs on as well.
void AutoplayTools::Start(const Plan& plan, double now) {
    plan_ = plan;
    item_ = nullptr;
    switch (plan.kind) {
        case Plan::Use:
        case Plan::Throw:
            if (Item* item = ToolItem(plan.tool)) {
                item_ = Ref<Item>(item);
                Go(Step::ToTool, now);
            }
            break;
        case Plan::Punch:
            Go(Step::ToPunch, now);
            break;
        case Plan::Panel:
            Go(Step::AwaitPanel, now);
            break;
    }
}

void AutoplayTools::Act(float dt, double now) {
    PlayerDetection* d = Detection();
    if (!d) return;
    const double inStep = now - stepSince_;
    Customer* cur = current_.Get();
    // The zero point is only a filler: the steps that aim at the chest check for a customer first.
    const Vec3 chest = cur ? cur->transform()->position() + Vec3{0, kChestHeight, 0} : Vec3{0, 0, 0};

    switch (step_) {
        case Step::Choose: {
            if (d->isPickingItem && !d->isUsingItem && d->lastPickedItem) {
                // Something is in hand (a pick whose plan was dropped): use it.
                item_ = d->lastPickedItem;
                // The old plan stays in force, so its kind still decides whether this item is
                // thrown or used.
                Go(Step::Holding, now);
                break;
            }
            if (!GuardAiming()) break;
            // A strike hands the guard back before its tool has left the hand: wait for it, as a
            // player waits for the glove to drop before reaching for the next tool.
            if (d->ItemInHand() && inStep < kThrowWait) break;
            Customer* ready = Ready();
            if (!ready) {
                CustomerManager* manager = CustomerManager::instance.Get();
                if (manager && manager->playerPosition)
                    guard_.TurnToward(
                        manager->playerPosition->transform().position() + Vec3{0, kChestHeight, 0}, dt);
                break;
            }
            // The counts belong to one customer. Carried over to the next, they would allow a
            // verdict too early or a panel press with no tool used on this customer.
            if (current_ != ready) {
                current_ = Ref<Customer>(ready);
                usesOnCurrent_ = 0;
                usedToolOnCurrent_ = false;
            }
            Start(Choose(*ready), now);
            break;
        }
        case Step::ToTool: {
            Item* item = item_.Get();
            // Something already in hand also ends the step; Choose then picks that item up as its
            // own.
            if (!item || inStep > kGiveUp || d->isPickingItem) {
                Go(Step::Choose, now);
                break;
            }
            const Collider* box = item->GetComponent<Collider>();
            Vec3 point = box ? box->bounds().center : item->transform()->position();
            if (box) {
                // Offsets are half the extents, to stay well inside the box: with an x extent of
                // 0.2 the side points lie 0.1 from the centre.
                const Vec3 e = box->bounds().extents * 0.5f;
                const Vec3 tries[] = {{0, 0, 0},    {0, e.y, 0}, {e.x, 0, 0},
                                      {-e.x, 0, 0}, {0, 0, e.z}, {0, -e.y, 0}};
                point += tries[static_cast<size_t>(aimTry_) % std::size(tries)];
            }
            if (!guard_.TurnToward(point, dt)) break;
            // Pressing waits until the game's own detection names this very item, since the view
            // can be on target while another tool is the one detected.
            if (d->ItemPiked == item->gameObject() && AutoplayGuard::Press(d->ItemPikBtn.Get())) {
                Go(Step::Holding, now);
            } else if (inStep > kAimPatience * (aimTry_ + 1)) {
                // The limit grows with each try and runs from the start of the step: the point
                // changes after 0.6 s, 1.2 s, 1.8 s and so on, and the six points repeat until the
                // step is given up at 8 s.
                ++aimTry_;
            }
            break;
        }
        case Step::Holding:
            if (!d->isPickingItem) {
                Go(Step::Choose, now);
            } else if (inStep > kHoldSettle && d->ItemInHand()) {
                // The pause lets the item settle in the hand before the view swings away.
                Go(plan_.kind == Plan::Throw ? Step::ToStreet : Step::ToCustomer, now);
            } else if (inStep > kStuckAfter) {
                // Picked but never in the hand: a fault of the game's. Counted, then the throw button,
                // the one way out a player would have.
                ++stuck_;
                Log::Warning("autoplay: the picked tool is not in the hand {0} s after the pick",
                             kStuckAfter);
                Go(Step::ToStreet, now);
            }
            break;
        case Step::ToCustomer: {
            if (!cur || Decided(*cur) || inStep > kGiveUp) {
                // Nobody to use it on any more: throw it, as a player would to free his hands.
                Go(Step::ToStreet, now);
                break;
            }
            if (!guard_.TurnToward(chest, dt)) break;
            // The detector must have this same customer in front, or the use would land on someone
            // else or on nobody.
            if (d->customerInFront != cur || !AutoplayGuard::Press(d->ItemUseBtn.Get())) break;
            ++uses_;
            ++usesOnCurrent_;
            if (Item* item = d->lastPickedItem.Get()) {
                toolsUsed_.insert(item->features);
                // Stamps do not count here: the panel may follow only a real tool used on this
                // customer.
                if (item->features != Features::ApprovalStamp && item->features != Features::RejectionStamp)
                    usedToolOnCurrent_ = true;
            }
            useAt_ = now;
            Go(Step::AwaitBack, now);
            break;
        }
        case Step::AwaitBack:
            // The limit is 25 s, later than the 20 s of the stuck check, so a stuck use is counted
            // before the bot moves on.
            if (GuardAiming() || inStep > kStuckAfter + 5) Go(Step::Choose, now);
            break;
        case Step::ToStreet: {
            // Down the street to the guard's right, clear of the customer.
            CustomerManager* manager = CustomerManager::instance.Get();
            const Vec3 spot = manager && manager->playerPosition
                                  ? manager->playerPosition->transform().position()
                                  : Vec3{0, 0, -4.5f};
            // After 8 s the throw is tried even if the view never got there, so the hand is not
            // left full.
            if (!guard_.TurnToward(spot + Vec3{-2.5f, 0.6f, -1.5f}, dt) && inStep < kGiveUp) break;
            // Only a press that went through is counted, but the wait follows either way.
            if (AutoplayGuard::Press(d->ItemThrowBtn.Get())) ++throws_;
            Go(Step::AwaitThrow, now);
            break;
        }
        case Step::AwaitThrow:
            // Aiming alone is not enough: the item needs its 3.6 s to be back on the table before
            // the next plan may want it.
            if ((inStep > kThrowWait && GuardAiming()) || inStep > kStuckAfter) Go(Step::Choose, now);
            break;
        case Step::ToPunch:
            if (!cur || Decided(*cur) || inStep > kGiveUp) {
                Go(Step::Choose, now);
                break;
            }
            if (!guard_.TurnToward(chest, dt)) break;
            if (AutoplayGuard::Press(d->punchBtn.Get())) {
                ++punches_;
                Go(Step::AwaitPunch, now);
            }
            break;
        case Step::AwaitPunch:
            if (inStep > kPunchWait) Go(Step::Choose, now);
            break;
        case Step::AwaitPanel: {
            // The step ends when the customer's flags show the verdict, or after 4 s, which leaves
            // room for the two seconds it takes to land.
            if (!cur || Decided(*cur) || inStep > kPanelWait) {
                Go(Step::Choose, now);
                break;
            }
            if (inStep > 0.3 && plan_.verdict != Verdict::None) {
                GameObject* panel = d->ApproveOrRejectPanel.Get();
                GameObject* button = nullptr;
                if (panel)
                    if (Transform* t = panel->transform().Find(
                            plan_.verdict == Verdict::Approve ? "ApproveButton" : "RejectButton"))
                        button = t->gameObject();
                // A press that fails leaves the verdict in the plan, so it is tried again next
                // frame.
                if (AutoplayGuard::Press(button)) plan_.verdict = Verdict::None;  // pressed once; wait for it
            }
            break;
        }
    }
}

// The quest figure is the stored task number, not a count kept here. Punches and throws are left
// out of the line and have their own getters.
std::string AutoplayTools::Summary() const {
    char line[200];
    std::snprintf(
        line, sizeof line,
        "summary: customers=%d uses=%d verdicts=%d quests=%d stuck=%d max_customers_alive=%d tools_used=%d",
        customers_, uses_, verdicts_, StaticPlayerPrefs::CurrentTask(), stuck_, maxAlive_, toolsUsed());
    return line;
}

}  // namespace vr::game
