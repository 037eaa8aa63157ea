#pragma once
// Shows the approve/reject panel while a customer stands ready at the guard and no tool is being
// used on them, and hides it otherwise. A press on the panel puts it away for that customer: the
// verdict takes two seconds to land and one customer gets one.
#include "game/customers/customer.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class ApproveOrRejectPanelSwitch : public Component {
public:
    void Update() override;
    // Bound to the panel's buttons next to the verdict.
    void OnVerdictPressed();

    // The customer the panel is for: the head of the queue standing ready at the guard, undecided.
    static Customer* ReadyCustomer();

    template <class M>
    static void Methods(M& m) {
        m("OnVerdictPressed", &ApproveOrRejectPanelSwitch::OnVerdictPressed);
    }

private:
    Ref<Customer> decided_;
};

}  // namespace vr::game
