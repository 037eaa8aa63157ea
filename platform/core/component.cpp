/*
 * Ties a component to its owner and the world: enabling, timed calls, routines and operations
 * called by name. SetEnabled shares awakened_, started_ and enabledFired_ with GameObject, which
 * fires the same hooks when the object's activation changes. Timed calls and routines go to the
 * world's scheduler and routine runner with this component as their key, so they need an owner to
 * be set first.
 */
#include "platform/core/component.h"

#include <typeindex>

#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"
#include "platform/core/world.h"

namespace vr {

Transform* Component::transform() const {
    return &owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->world().NoteStructureChange(owner_);
    // Without an awake component on an active object, only the flag changes.
    // GameObject::FireActivation reads it when the object turns on.
    if (!owner_ || !owner_->activeInHierarchy() || !awakened_ || destroyQueued_) return;
    if (on) {
        // Set before the hook, so that a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enabledFired_ = true;
        OnEnable();
        if (!started_) owner_->world().QueueStart(this);
    } else if (enabledFired_) {
        enabledFired_ = false;
        OnDisable();
    }
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    world().scheduler().Schedule(this, name, world().time.time + delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    // A negative rate becomes 0, as Invoke passes a negative interval for a call that does not
    // repeat.
    world().scheduler().Schedule(this, name, world().time.time + delay, rate < 0 ? 0 : rate, std::move(fn));
}

void Component::CancelInvoke(const std::string& name) {
    world().scheduler().Cancel(this, name);
}
void Component::CancelInvoke() {
    world().scheduler().CancelAll(this);
}
bool Component::IsInvoking(const std::string& name) const {
    return world().scheduler().IsPending(this, name);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // An inactive object cannot start routines, as its routines would be stopped at once anyway.
    if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) return {};
    return world().routines().Start(&world(), this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    world().routines().Stop(handle);
    // Clears the caller's handle so it no longer refers to the stopped routine.
    handle = {};
}

void Component::StopAllRoutines() {
    world().routines().StopAll(this);
}

std::string_view Component::TypeName() const {
    // typeid of *this gives the concrete class, so a subclass is looked up under its own type and
    // not under its base.
    const ComponentType* t = ComponentTypes::Get().ByType(std::type_index(typeid(*this)));
    return t ? std::string_view(t->name) : std::string_view();
}

bool Component::CallMethod(const std::string& method) {
    const ComponentType* t = ComponentTypes::Get().ByType(std::type_index(typeid(*this)));
    if (!t) return false;
    auto it = t->methods.find(method);
    if (it == t->methods.end()) return false;
    it->second(*this);
    return true;
}

}  // namespace vr

namespace vr {

// If a name is registered both ways, the operation that takes text wins. Otherwise the argument is
// dropped and the plain one is tried.
bool Component::CallMethod(const std::string& method, const std::string& argument) {
    const ComponentType* t = ComponentTypes::Get().ByType(std::type_index(typeid(*this)));
    if (!t) return false;
    auto it = t->methodsWithArg.find(method);
    if (it != t->methodsWithArg.end()) {
        it->second(*this, argument);
        return true;
    }
    // An operation without an argument still answers when content passes one.
    return CallMethod(method);
}

}  // namespace vr
