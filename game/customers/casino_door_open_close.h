#pragma once
// The club door: opens for every customer that walks into its trigger, closes when they leave it,
// and asks for an interstitial on the way in.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vr::game {

class CasinoDoorOpenClose : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    Animator* casinoDoorAnimatorForTests() const { return casinoDoorAnimator.Get(); }

    template <class V>
    static void Fields(V& v, CasinoDoorOpenClose& c) {
        v("casinoDoorAnimator", c.casinoDoorAnimator);
    }

private:
    Ref<Animator> casinoDoorAnimator;
};

}  // namespace vr::game
