/*
 * Gives each destroyable object a shared Life flag, so that a Ref can tell whether its target is
 * dead without touching the target's memory. MarkDead flips that one flag for all of them at once.
 */
#pragma once
// Base of everything the world can destroy: game objects and components.
#include <memory>
#include <string>

#include "platform/core/ref.h"

namespace vr {

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Life>& LifeHandle() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
    friend class World;
    friend class GameObject;
};

// A null obj gives a null Life, so the Ref reads as dead.
template <class T>
Ref<T>::Ref(T* obj) : RefBase(obj, obj ? static_cast<const Object*>(obj)->LifeHandle() : nullptr) {}

template <class T>
Ref<T> MakeRef(T* obj) {
    return Ref<T>(obj);
}

}  // namespace vr
