#pragma once
// The six tools the customer wears or holds to the head: using one starts the customer's own
// reaction and reports the use to the quests. The tool object itself never moves; the customer's
// return step brings it back to the table.
#include "game/tools/iuseable.h"

namespace vr::game {

class Customer;

namespace tools {
// Starts `reaction` on the customer in front and reports UseItem progress for the feature of
// the tool's own Item when that customer is a man or a woman.
void HeadWornMove(IUseable& tool, void (Customer::*reaction)(), const char* remark);
}  // namespace tools

class HeadPhone : public IUseable {
public:
    void UseItem() override { HeadPhoneOnThePlayersHead(); }
    void HeadPhoneOnThePlayersHead();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("HeadPhoneOnThePlayersHead", &HeadPhone::HeadPhoneOnThePlayersHead);
    }
};

class FaceLock : public IUseable {
public:
    void UseItem() override { FaceLockOnThePlayersHead(); }
    void FaceLockOnThePlayersHead();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("FaceLockOnThePlayersHead", &FaceLock::FaceLockOnThePlayersHead);
    }
};

class HorseFace : public IUseable {
public:
    void UseItem() override { HorseFaceOnThePlayersHead(); }
    void HorseFaceOnThePlayersHead();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("HorseFaceOnThePlayersHead", &HorseFace::HorseFaceOnThePlayersHead);
    }
};

class DrunkMeter : public IUseable {
public:
    void UseItem() override { DrunkMetereOnThePlayersHead(); }
    void DrunkMetereOnThePlayersHead();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("DrunkMetereOnThePlayersHead", &DrunkMeter::DrunkMetereOnThePlayersHead);
    }
};

class FeverChck : public IUseable {
public:
    void UseItem() override { FeverCheckOnThePlayersHead(); }
    void FeverCheckOnThePlayersHead();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("FeverCheckOnThePlayersHead", &FeverChck::FeverCheckOnThePlayersHead);
    }
};

class Helmet : public IUseable {
public:
    void UseItem() override { HelmetOnThePlayersHead(); }
    void HelmetOnThePlayersHead();
    template <class M>
    static void Methods(M& m) {
        IUseable::Methods(m);
        m("HelmetOnThePlayersHead", &Helmet::HelmetOnThePlayersHead);
    }
};

}  // namespace vr::game
