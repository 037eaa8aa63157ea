#pragma once
// The boxing glove and the knuckle (one tool, Boxing) and the baseball bat: the guard's hands strike,
// a moment later the customer in front takes the hit. The hands' strike animation brings the tool
// back through the customer's return step.
#include "game/tools/iuseable.h"

namespace vr::game {

namespace tools {
inline constexpr float kFallDelay = 0.01f;
// The hit itself: the customer's knock-out and the quest report for this tool's feature.
void StrikeLands(IUseable& tool);
}  // namespace tools

class Boxing : public IUseable {
public:
    void UseItem() override { StartPunchingReactionOnCustomer(); }
    void StartPunchingReactionOnCustomer();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("StartPunchingReactionOnCustomer", &Boxing::StartPunchingReactionOnCustomer);
    }
};

class BaseBallBat : public IUseable {
public:
    void UseItem() override { StartBatHitReactionOnCustomer(); }
    void StartBatHitReactionOnCustomer();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("StartBatHitReactionOnCustomer", &BaseBallBat::StartBatHitReactionOnCustomer);
    }
};

}  // namespace vr::game
