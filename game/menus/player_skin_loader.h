#pragma once
// Gameplay scene: shows the first-person hands stored under "PlayerHand" (hand 1 when nothing is
// stored) and hides the others. The hands' clips animate the rig named kRigName and detection holds
// items at the rig's anchor, so the chosen model takes that name, the anchor is handed to detection
// and the animator binds again, whichever model it is.
#include <vector>

#include "game/player/player_detection.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vr::game {

class PlayerSkinLoader : public Component {
public:
    // The name the hands' clips animate under the Animator's object.
    static constexpr const char* kRigName = "Model";
    // Where every hand model keeps the point items are held at.
    static constexpr const char* kAnchorPath = "RightArm/RightHand/HandAnchor";

    // The gameplay hand models; the stored pick indexes this directly.
    std::vector<Ref<GameObject>> skins;
    // The hands' animator (the one on this object when not authored) and the detection whose
    // ItemPikPos follows the chosen model; both optional.
    Ref<Animator> animator;
    Ref<PlayerDetection> detection;

    // In Awake, so the rig is in place before the animator binds or anything is picked.
    void Awake() override;

    // The model on show, or nullptr when the stored pick is outside `skins`.
    GameObject* Shown() const { return shown_.Get(); }

    template <class V>
    static void Fields(V& v, PlayerSkinLoader& c) {
        v("skins", c.skins);
        v("animator", c.animator);
        v("detection", c.detection);
    }

private:
    void AttachRig(GameObject* model);

    Ref<GameObject> shown_;
};

}  // namespace vr::game
