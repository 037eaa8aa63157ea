#pragma once
// A list of callbacks: ones bound in content (object + operation name) and ones added at run time.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.h"

namespace vr {

struct EventBinding {
    Ref<GameObject> target;
    std::string method;    // operation registered by a component type on the target
    std::string argument;  // optional text argument
};

class Event {
public:
    std::vector<EventBinding> persistent;  // authored in content

    size_t AddListener(std::function<void()> fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(size_t id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    void Invoke() {
        for (auto& b : persistent)
            if (b.target) {
                if (b.argument.empty())
                    b.target->SendMessage(b.method);
                else
                    b.target->SendMessage(b.method, b.argument);
            }
        // Copy: a listener may add or remove listeners.
        auto copy = listeners_;
        for (auto& l : copy) l.second();
    }

private:
    std::vector<std::pair<size_t, std::function<void()>>> listeners_;
    size_t nextId_ = 1;
};

}  // namespace vr
