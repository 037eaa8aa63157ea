#pragma once
// The two-place queue in front of the club: creates customers from templates, remembers the one at
// the guard (first) and the one at the waiting point (second), and sends the second forward when
// the first is decided.
#include <string>
#include <vector>

#include "game/customers/customer.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class NextCustomer;

class CustomerManager : public Component {
public:
    static inline Ref<CustomerManager> instance;

    Ref<GameObject> rejectedpoint;
    // Optional: where a rejected customer first steps to, clear of the tools table.
    Ref<GameObject> rejectedClearPoint;
    Ref<GameObject> approvedpoint;
    Ref<GameObject> waitingArea;
    Ref<GameObject> instaniatePosition;
    Ref<GameObject> infrontOfCustomer;
    Ref<GameObject> playerPosition;
    std::vector<Ref<NextCustomer>> customerwaypoints;
    // Template names; at least two, so that no template comes twice in a row.
    std::vector<std::string> customerPrefabs;
    Ref<Customer> leavingCustomer;
    int customerCount = 0;
    Ref<Customer> firstCustomer;
    Ref<Customer> secondCustomer;
    bool RocketUsed = false;

    void Awake() override;
    void Start() override;

    void SpawnCustomer();
    void SendNextCustomer();
    void DestroyThisObjectAndSendAnother();

    int lastIndexForTests() const { return lastIndex; }

    // The second customer has arrived at the waiting point when it is this close.
    static constexpr float kArrivedDistance = 1.5f;
    static constexpr float kHandOverDelay = 2.5f;
    static constexpr float kRocketGuard = 1.0f;

    template <class V>
    static void Fields(V& v, CustomerManager& c) {
        v("rejectedpoint", c.rejectedpoint);
        v("rejectedClearPoint", c.rejectedClearPoint);
        v("approvedpoint", c.approvedpoint);
        v("waitingArea", c.waitingArea);
        v("instaniatePosition", c.instaniatePosition);
        v("infrontOfCustomer", c.infrontOfCustomer);
        v("playerPosition", c.playerPosition);
        v("customerwaypoints", c.customerwaypoints);
        v("customerPrefabs", c.customerPrefabs);
        v("customerCount", c.customerCount);
    }
    template <class M>
    static void Methods(M& m) {
        m("SpawnCustomer", &CustomerManager::SpawnCustomer);
        m("SendNextCustomer", &CustomerManager::SendNextCustomer);
        m("DestroyThisObjectAndSendAnother", &CustomerManager::DestroyThisObjectAndSendAnother);
    }

private:
    int NewIndex(int lastIndex);
    void NextCustomerLogic();
    void SetOld2ndTo1stCustomer();
    void SetRocketUsedBoolFalse();
    Customer* Create(int index);
    void ReportQueueProblems();

    int lastIndex = -1;
    Ref<Customer> firstTo2nd;
};

}  // namespace vr::game
