#pragma once
// The rocket bag: it flies onto the customer's back, the customer waves, the rocket fires and the
// customer flies off through three points and is gone. The flight counts as an approval and pays.
#include <string>
#include <vector>

#include "game/tools/iuseable.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace vr::game {

class RocketFlightPath;

class RocketBag : public IUseable {
public:
    static constexpr float kStrapOnTime = 1.0f;
    static constexpr float kStrapTurnTime = 0.9f;
    static constexpr float kWaveTime = 3.5f;
    static constexpr float kFirstMove = 0.4f;
    static constexpr float kSecondMove = 0.7f;
    static constexpr float kThirdMove = 1.9f;
    static constexpr float kLookAtGuard = 0.3f;
    static constexpr float kDestroyAfterLanding = 5.0f;
    static constexpr float kRewardsAfterLanding = 0.1f;
    static constexpr int kFlightCoins = 5;
    static constexpr int kPositiveFrom = 51;

    std::string whoosh;
    std::string rocketEngine;
    std::string rocketflashed;
    Ref<AudioSource> audioSource;

    void UseItem() override { RocketBagOnCustomer(); }
    void RocketBagOnCustomer();
    void InvokeAbleRocketStart();
    void ReturnRocketBag();

    bool InFlight() const { return static_cast<bool>(customerInFront); }

    template <class V>
    static void Fields(V& v, RocketBag& c) {
        IUseable::Fields(v, c);
        v("firstPosition", c.firstPosition);
        v("secondPositions", c.secondPositions);
        v("thirdPosition", c.thirdPosition);
        v("particles", c.particles);
        v("ease", c.ease);
        v("whoosh", c.whoosh);
        v("rocketEngine", c.rocketEngine);
        v("rocketflashed", c.rocketflashed);
    }
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("RocketBagOnCustomer", &RocketBag::RocketBagOnCustomer);
        m("InvokeAbleRocketStart", &RocketBag::InvokeAbleRocketStart);
        m("ReturnRocketBag", &RocketBag::ReturnRocketBag);
    }

private:
    friend class RocketFlightPath;  // the scene's flight points reach the template here

    void StartRocket();
    void Land();
    void AfterRocketAnimationCompletion();
    void DestroyThisCustomer(GameObject* objToDestory);
    // The customer went away before landing: the guard and the bag come back without rewards.
    void FlightLost();
    void PlayOn(AudioSource* source, const std::string& clip);

    Ref<GameObject> firstPosition;
    std::vector<Ref<GameObject>> secondPositions;
    Ref<GameObject> thirdPosition;
    Ref<GameObject> particles;
    Ease ease = Ease::InOutQuad;
    Ref<GameObject> customerInFront;  // the flying customer, until the flight is over
    Ref<GameObject> dock_;
    Ref<Component> watch_;
    Sequence flight_;
};

// Beside the table in the scene: tells the rocket bag its flight points, which a template cannot name.
class RocketFlightPath : public Component {
public:
    Ref<RocketBag> rocketBag;
    Ref<GameObject> firstPosition;
    std::vector<Ref<GameObject>> secondPositions;
    Ref<GameObject> thirdPosition;

    void Awake() override;

    template <class V>
    static void Fields(V& v, RocketFlightPath& c) {
        v("rocketBag", c.rocketBag);
        v("firstPosition", c.firstPosition);
        v("secondPositions", c.secondPositions);
        v("thirdPosition", c.thirdPosition);
    }
};

}  // namespace vr::game
