/*
 * Runs the door queue by moving references between firstCustomer and secondCustomer. Start clears
 * both places and spawns the first customer; later SpawnCustomer calls fill the second place.
 * SendNextCustomer promotes the second, either at once or after a delay.
 * DestroyThisObjectAndSendAnother removes the first and raises RocketUsed, which makes a
 * SendNextCustomer call arriving shortly afterwards restore the remembered customer instead of
 * promoting again.
 */
#include "game/customers/customer_manager.h"

#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"

namespace vr::game {

void CustomerManager::Awake() {
    // A reload leaves the old slot pointing at a destroyed manager: take it then, never otherwise.
    if (!instance) instance = Self<CustomerManager>();
}

void CustomerManager::Start() {
    ReportQueueProblems();
    // Both values must be cleared before the spawn: SpawnCustomer fills the first place only while
    // lastIndex is -1 and firstCustomer is empty.
    lastIndex = -1;
    firstCustomer = nullptr;
    secondCustomer = nullptr;
    SpawnCustomer();
}

// Content that leaves the queue empty would otherwise only show as a door nobody comes to.
void CustomerManager::ReportQueueProblems() {
    const std::string where = "object \"" + gameObject()->Path() + "\", component CustomerManager";
    if (!playerPosition)
        Log::Error("{0}, field \"playerPosition\": not set: customers have nowhere to stand", where);
    if (customerPrefabs.empty())
        Log::Error("{0}, field \"customerPrefabs\": no customer templates: nobody will come to the door",
                   where);
    SceneManager* scenes = SceneManager::Of(world());
    if (!scenes) return;
    for (size_t i = 0; i < customerPrefabs.size(); ++i) {
        std::string error;
        if (!scenes->library().Template(customerPrefabs[i], error))
            Log::Error("{0}, field \"customerPrefabs[{1}]\": {2}", where, i, error);
    }
}

Customer* CustomerManager::Create(int index) {
    if (index < 0 || index >= static_cast<int>(customerPrefabs.size())) return nullptr;
    SceneManager* scenes = SceneManager::Of(world());
    if (!scenes) return nullptr;
    // Without a spawn point the customer appears at the world origin.
    Vec3 at = instaniatePosition ? instaniatePosition->transform().position() : Vec3{0, 0, 0};
    GameObject* made = scenes->Instantiate(customerPrefabs[static_cast<size_t>(index)], at, Quat{1, 0, 0, 0});
    if (!made) return nullptr;
    Customer* customer = made->GetComponent<Customer>();
    if (!customer) {
        Log::Error("Customer template \"{0}\" has no Customer component",
                   customerPrefabs[static_cast<size_t>(index)]);
        return nullptr;
    }
    tween::Rotate(made->transform(), Vec3{0, -90, 0}, 0.01f);
    return customer;
}

void CustomerManager::SpawnCustomer() {
    if (customerPrefabs.empty()) return;
    const int count = static_cast<int>(customerPrefabs.size());
    if (lastIndex == -1 && !firstCustomer) {
        // lastIndex is set even if Create fails, so the next call goes on to the second place
        // instead of retrying the first.
        lastIndex = world().random.Range(0, count);
        Customer* customer = Create(lastIndex);
        firstCustomer = customer;
        if (customer && infrontOfCustomer)
            customer->MoveTowardsPointFrontOfPlayer(infrontOfCustomer->transform().position(),
                                                    Customer::kWalkToWaitingArea);
        return;
    }
    lastIndex = NewIndex(lastIndex);
    Customer* customer = Create(lastIndex);
    secondCustomer = customer;
    if (!customer) return;
    customer->MoveToWaitingArea();
    customer->isCommingFromWaitingPoint = true;
}

int CustomerManager::NewIndex(int last) {
    const int count = static_cast<int>(customerPrefabs.size());
    // With a single template there is nothing else to draw: allow the repeat instead of looping forever.
    if (count < 2) return 0;
    // Redraws until the template differs: with three templates and last = 1, a draw of 1 is thrown
    // away and 0 or 2 is kept.
    int index = last;
    while (index == last) index = world().random.Range(0, count);
    return index;
}

void CustomerManager::SendNextCustomer() {
    if (secondCustomer && !RocketUsed) {
        // A missing waitingArea counts as distance 0, so the hand-over is immediate. Otherwise a
        // customer 1.4 away goes at once, while one 6 away goes after 2.5 seconds; the delayed
        // call reads secondCustomer when it fires.
        float distance = waitingArea ? glm::distance(secondCustomer->transform()->position(),
                                                     waitingArea->transform().position())
                                     : 0.0f;
        if (distance < kArrivedDistance)
            NextCustomerLogic();
        else
            Invoke("NextCustomerLogic", kHandOverDelay, [this] { NextCustomerLogic(); });
    }
    SetOld2ndTo1stCustomer();
}

// With nobody in second place this still runs and leaves both places empty.
void CustomerManager::NextCustomerLogic() {
    if (secondCustomer) secondCustomer->StartWalkingTowardsFrontOfPlayer();
    firstCustomer = secondCustomer;
    secondCustomer = nullptr;
}

void CustomerManager::SetOld2ndTo1stCustomer() {
    Log::Info("SetOld2ndTo1stCustomer Called : {0}", RocketUsed);
    if (RocketUsed) {
        firstCustomer = firstTo2nd;
        RocketUsed = false;
        firstTo2nd = nullptr;
    }
    Log::Info("After SetOld2ndTo1stCustomer Called : {0}", RocketUsed);
    Invoke("SetRocketUsedBoolFalse", kRocketGuard, [this] { SetRocketUsedBoolFalse(); });
}

void CustomerManager::SetRocketUsedBoolFalse() {
    RocketUsed = false;
}

void CustomerManager::DestroyThisObjectAndSendAnother() {
    if (firstCustomer) world().Destroy(firstCustomer.Get());
    // Remembered before SendNextCustomer, which may empty secondCustomer at once. RocketUsed is
    // raised only afterwards, because raised earlier it would block this very hand-over. The timer
    // started inside SendNextCustomer drops it again after one second.
    firstTo2nd = secondCustomer;
    SendNextCustomer();
    RocketUsed = true;
}

}  // namespace vr::game
