#pragma once
// A tool on the guard's table: picked into the hand, thrown, used through its tool, returned.
// The body is kinematic without gravity on the table; dynamic, weightless and frozen in the hand;
// dynamic with gravity and free in flight; gone once the item breaks.
#include <functional>
#include <string>

#include "game/shared/features.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/rigidbody.h"

namespace vr {
struct Collision;
}

namespace vr::game {

class PlayerDetection;
class IUseable;

class Item : public Component {
public:
    Ref<PlayerDetection> playerDetection;
    Ref<Rigidbody> rb;
    float t = 0;  // seconds of the tweens into the hand
    // Shared by every item: a thrown item's first contact counts only while it is set.
    static inline bool ItemPicked = false;
    bool showAdOnPickingItem = false;
    const float speed = 15;
    bool attack = false;
    bool hit = false;
    Vec3 target{0, 0, 0};
    Features features = Features::Scanner;
    std::string throwFx;
    std::string HitAiFx;
    std::string DropSoundFx;
    Ref<AudioSource> ItemAudio;
    bool isDestroy = false;
    bool rotate = false;
    float rotate_Angle = 0;
    Ref<GameObject> holdPosition;        // pose under the hand anchor; may be empty
    Ref<GameObject> itemsTablePosition;  // pose under the equipment parent; may be empty
    Ref<IUseable> useFuncitonalityObject;

    static constexpr float kReturnAfterThrow = 3.0f;
    static constexpr float kTableTweenTime = 0.01f;
    static constexpr float kBounceForce = 200.0f;
    static constexpr float kBounceRadius = 5.0f;

    void OnEnable() override;
    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

    void PikBox(Transform* parent);
    // How often the guard has picked this item up.
    unsigned picks() const { return picks_; }
    void ReturnInHand();
    void ReturnToTable();
    void ThrowBox(Vec3 hitPoint, float throwforce);
    void UseItem(std::function<void()> EndingFunction);
    void DisableBox();
    void DestroyItem();

    template <class V>
    static void Fields(V& v, Item& c) {
        v("t", c.t);
        v("showAdOnPickingItem", c.showAdOnPickingItem);
        v("features", c.features);
        v("throwFx", c.throwFx);
        v("HitAiFx", c.HitAiFx);
        v("DropSoundFx", c.DropSoundFx);
        v("isDestroy", c.isDestroy);
        v("rotate", c.rotate);
        v("rotate_Angle", c.rotate_Angle);
        v("holdPosition", c.holdPosition);
        v("itemsTablePosition", c.itemsTablePosition);
    }
    template <class M>
    static void Methods(M& m) {
        m("ReturnInHand", &Item::ReturnInHand);
        m("ReturnToTable", &Item::ReturnToTable);
        m("DisableBox", &Item::DisableBox);
        m("DestroyItem", &Item::DestroyItem);
    }

private:
    void PlayOnce(const std::string& clip);
    // The hold tweens; the pick's position tween also wakes the hand anchor when it starts.
    void TweenIntoHand(bool wakeAnchorOnStart);

    // A bulky tool is held smaller (the hold marker's scale) so the customer stays in view; this is
    // its size on the table, given back when it leaves the hand.
    Vec3 tableScale_{1, 1, 1};
    bool inHandScale_ = false;
    unsigned picks_ = 0;
};

}  // namespace vr::game
