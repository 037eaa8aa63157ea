#pragma once
// The new guard's hints, one at a time and each gone once its step is done: "aim at a tool" until
// the guard's aim offers a pick, then "start with the scanner" until the scanner is in hand.
// A hint someone else has put away (a returning guard's, a picked scanner's) counts as done.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class HintSteps : public Component {
public:
    Ref<GameObject> aimHint;
    Ref<GameObject> pickHint;

    enum class Step { Aim, Pick, Done };

    // After every Update: the aim of this very frame counts.
    void LateUpdate() override;
    Step step() const { return step_; }

    template <class V>
    static void Fields(V& v, HintSteps& c) {
        v("aimHint", c.aimHint);
        v("pickHint", c.pickHint);
    }

private:
    static bool Shown(const Ref<GameObject>& hint) { return hint && hint->activeSelf(); }
    static void Hide(const Ref<GameObject>& hint) {
        if (hint) hint->SetActive(false);
    }
    static bool Aimed();
    static bool ScannerInHand();

    Step step_ = Step::Aim;
    bool started_ = false;
    bool pickPending_ = false;
};

}  // namespace vr::game
