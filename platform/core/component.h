#pragma once
// A behaviour attached to a game object, with the engine's lifecycle hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace vr {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// The per-frame hooks a component type overrides; the world does not call the others.
enum FrameHook : uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

template <class T>
constexpr uint8_t FrameHooksOf();

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Lifecycle, in order: Awake -> OnEnable -> Start -> FixedUpdate/Update/LateUpdate ->
    // trigger/collision callbacks -> OnDisable -> OnDestroy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Named calls on game time; they end when this component is destroyed.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Timed routines; they end when this component's object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    Ref<T> Self() {
        return Ref<T>(static_cast<T*>(this));
    }
    template <class T>
    T* GetComponent() const;

    // Registered type name, or "" for unregistered types.
    std::string_view TypeName() const;

    // Calls a registered operation of this component by name; false if it has none.
    bool CallMethod(const std::string& method);
    bool CallMethod(const std::string& method, const std::string& argument);

    // Creates a T knowing it is exactly a T, so the frame loop can skip the hooks T leaves empty.
    // Components made any other way have every hook called.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->frameHooks_ = FrameHooksOf<T>();
        return c;
    }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool enabledFired_ = false;  // OnEnable ran without a matching OnDisable yet
    uint8_t frameHooks_ = kAllFrameHooks;
};

namespace detail {
// A hook still named as Component's own has no override between Component and T. One that cannot
// be named from here (hidden, private, overloaded) counts as overridden.
template <class T>
constexpr bool OverridesFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OverridesLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    else
        return true;
}
}  // namespace detail

template <class T>
constexpr uint8_t FrameHooksOf() {
    return static_cast<uint8_t>((detail::OverridesFixedUpdate<T>() ? kFixedUpdateHook : 0) |
                                (detail::OverridesUpdate<T>() ? kUpdateHook : 0) |
                                (detail::OverridesLateUpdate<T>() ? kLateUpdateHook : 0));
}

}  // namespace vr
