#pragma once
// What every tool on the table offers: one use, an end callback slot, and the first customer's
// voice lines when the guard picks the tool up and when he uses it.
#include <functional>
#include <string>

#include "platform/core/component.h"

namespace vr::game {

class IUseable : public Component {
public:
    // Installed by Item::UseItem at every use.
    std::function<void()> OnUseEnd;
    std::string pickedResponse_Male;
    std::string UsedResponse_Male;
    std::string pickedResponse_Female;
    std::string UsedResponse_Female;

    virtual void UseItem() {}
    void PickedItemResponse();
    void UsedItemResponse();

    template <class V>
    static void Fields(V& v, IUseable& c) {
        v("pickedResponse_Male", c.pickedResponse_Male);
        v("UsedResponse_Male", c.UsedResponse_Male);
        v("pickedResponse_Female", c.pickedResponse_Female);
        v("UsedResponse_Female", c.UsedResponse_Female);
    }

private:
    static void Respond(const std::string& male, const std::string& female);
};

}  // namespace vr::game
