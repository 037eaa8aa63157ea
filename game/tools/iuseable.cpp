/*
 * Implements the list of end callbacks and the voice lines shared by the tools. The two response
 * methods differ only in the clips and the caption word they hand to Respond, which plays the clip
 * and then shows its caption.
 */
#include "game/tools/iuseable.h"

#include <algorithm>

#include "game/customers/customer_manager.h"
#include "game/feedback/captions.h"
#include "game/player/item.h"
#include "game/state/gameplay_manager.h"
#include "platform/audio/audio_system.h"

namespace vr::game {

UseEndCallback& UseEndCallback::operator=(Function fn) {
    targets_.clear();
    // An empty function leaves the list empty, so the callback then tests false.
    if (fn) targets_.push_back(std::make_shared<const Function>(std::move(fn)));
    return *this;
}

void UseEndCallback::Add(Handle target) {
    // Null handles and empty functions are dropped here, so the call operator can invoke each
    // target unchecked.
    if (target && *target) targets_.push_back(std::move(target));
}

void UseEndCallback::Remove(const Handle& target) {
    // One at a time, the latest first, like removing a delegate.
    auto it = std::find(targets_.rbegin(), targets_.rend(), target);
    // A reverse iterator's base() lies one past its element, hence the next. With targets A, B, A,
    // removing A erases index 2 and leaves A, B.
    if (it != targets_.rend()) targets_.erase(std::next(it).base());
}

bool UseEndCallback::Contains(const Handle& target) const {
    return std::find(targets_.begin(), targets_.end(), target) != targets_.end();
}

void UseEndCallback::operator()() const {
    auto copy = targets_;  // a target may change the list
    for (const Handle& t : copy) (*t)();
}

// The male line gates both: a tool without one says nothing to anybody.
void IUseable::Respond(const std::string& male, const std::string& female, const char* moment) {
    if (male.empty()) return;
    CustomerManager* manager = CustomerManager::instance.Get();
    Customer* customer = manager ? manager->firstCustomer.Get() : nullptr;
    if (!customer) return;
    GameplayManager* gm = GameplayManager::instance.Get();
    if (!gm || !gm->customerResponse) return;
    // The male flag is tested first; a customer with neither flag hears nothing.
    const std::string* clip = customer->isMale ? &male : customer->isFemale ? &female : nullptr;
    if (!clip) return;
    gm->customerResponse->PlayOneShot(*clip);
    // The words of the line, for those who cannot hear it.
    const Item* item = GetComponent<Item>();
    const auto& kinds = EnumNames<Features>::names;
    // Without an Item the index equals the table size, fails the range test and leaves the caption
    // key empty.
    const auto kind = item ? static_cast<size_t>(item->features) : kinds.size();
    std::string line = kind < kinds.size() ? std::string(kinds[kind]) + "." + moment : std::string();
    auto sound = AudioSystem::Of(world()).clips().Get(*clip);
    Captions::VoiceLine(line, *clip, sound ? sound->length() : 0.0f);
}

void IUseable::PickedItemResponse() {
    Respond(pickedResponse_Male, pickedResponse_Female, "picked");
}

void IUseable::UsedItemResponse() {
    Respond(UsedResponse_Male, UsedResponse_Female, "used");
}

}  // namespace vr::game
