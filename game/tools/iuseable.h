#pragma once
// What every tool on the table offers: one use, an end callback slot, and the first customer's
// voice lines when the guard picks the tool up and when he uses it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace vr::game {

// A parameterless callback that may hold several targets. Assigning a plain function replaces
// every target; Add/Remove work on shared handles so a target can be taken out again.
class UseEndCallback {
public:
    using Function = std::function<void()>;
    using Handle = std::shared_ptr<const Function>;

    UseEndCallback() = default;
    UseEndCallback(Function fn) { *this = std::move(fn); }  // NOLINT: assigned like a plain function
    UseEndCallback& operator=(Function fn);

    void Add(Handle target);
    void Remove(const Handle& target);
    bool Contains(const Handle& target) const;
    size_t size() const { return targets_.size(); }
    explicit operator bool() const { return !targets_.empty(); }
    // Calls every target in the order they were added.
    void operator()() const;

private:
    std::vector<Handle> targets_;
};

class IUseable : public Component {
public:
    // Installed by Item::UseItem at every use; nothing invokes it, the reactions bring the guard back.
    UseEndCallback OnUseEnd;
    std::string pickedResponse_Male;
    std::string UsedResponse_Male;
    std::string pickedResponse_Female;
    std::string UsedResponse_Female;

    // The tool's move on the customer in front. Only Item::UseItem calls it.
    virtual void UseItem() {}

    void SetOnUseEndFunction(UseEndCallback::Handle endFunction) { OnUseEnd.Add(std::move(endFunction)); }
    void ResetOnUseEndFunction(const UseEndCallback::Handle& endFunction) { OnUseEnd.Remove(endFunction); }
    void PickedItemResponse();
    void UsedItemResponse();

    template <class V>
    static void Fields(V& v, IUseable& c) {
        v("pickedResponse_Male", c.pickedResponse_Male);
        v("UsedResponse_Male", c.UsedResponse_Male);
        v("pickedResponse_Female", c.pickedResponse_Female);
        v("UsedResponse_Female", c.UsedResponse_Female);
    }
    template <class M>
    static void Methods(M& m) {
        m("UseItem", &IUseable::UseItem);
        m("PickedItemResponse", &IUseable::PickedItemResponse);
        m("UsedItemResponse", &IUseable::UsedItemResponse);
    }

private:
    // `moment` ("picked", "used") names the caption shown with the line.
    void Respond(const std::string& male, const std::string& female, const char* moment);
};

}  // namespace vr::game
