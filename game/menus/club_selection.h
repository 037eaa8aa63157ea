#pragma once
// The club-selection panel's carousel of two clubs: each arrow flips the panel's animator to the
// other club and swaps which arrow is shown. The choice is not stored and does not reach the
// gameplay scene; it only changes what the panel shows.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class ClubSelection : public Component {
public:
    // The carousel's animation controller (states "Left" and "Right").
    Ref<Animator> clubAnmiator;
    Ref<GameObject> leftBtn;
    Ref<GameObject> rightBtn;

    // Every opening of the panel starts at the MoveLeft view.
    void OnEnable() override { MoveLeft(); }

    // State "Right": the right-hand club in front; only the left arrow is offered.
    void MoveLeft();
    // State "Left": the left-hand club in front; only the right arrow is offered.
    void MoveRight();

    template <class V>
    static void Fields(V& v, ClubSelection& c) {
        v("clubAnmiator", c.clubAnmiator);
        v("leftBtn", c.leftBtn);
        v("rightBtn", c.rightBtn);
    }
    template <class M>
    static void Methods(M& m) {
        m("MoveLeft", &ClubSelection::MoveLeft);
        m("MoveRight", &ClubSelection::MoveRight);
    }
};

}  // namespace vr::game
