#pragma once
// Weak references that go false once their target is destroyed.
#include <memory>
#include <type_traits>

namespace vr {

// Shared between an object and every Ref to it; the object flips it on destruction.
struct Life {
    bool alive = true;
};

class Object;

class RefBase {
public:
    RefBase() = default;
    RefBase(Object* obj, std::shared_ptr<Life> life) : obj_(obj), life_(std::move(life)) {}
    bool Alive() const { return obj_ && life_ && life_->alive; }
    explicit operator bool() const { return Alive(); }
    Object* GetObject() const { return Alive() ? obj_ : nullptr; }
    // Raw pointer even when dead: only for identity comparisons.
    const Object* Identity() const { return obj_; }
    void Reset() {
        obj_ = nullptr;
        life_.reset();
    }

protected:
    Object* obj_ = nullptr;
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj);  // defined in object.h once Object is complete
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* Get() const { return Alive() ? static_cast<T*>(obj_) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // Same target, dead or alive (a destroyed customer still compares equal to itself).
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return Identity() == o.Identity();
    }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return !Alive(); }
};

}  // namespace vr
