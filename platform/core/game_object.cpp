/*
 * Keeps a game object's activation up to date and passes messages to its components. SetActive and
 * OnHierarchyChanged both go through RefreshActive, which works out activeInHierarchy_ for the
 * object and then for its children. FireActivation turns a change into Awake, OnEnable and
 * OnDisable calls, and Attach takes a new component through the first two at once on an active
 * object. During a load batch the flags still change but these hooks are held back.
 */
#include "platform/core/game_object.h"

#include "platform/core/world.h"

namespace vr {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    // On an inactive object the component stays asleep until FireActivation reaches it.
    if (world_->InLoadBatch() || !activeInHierarchy_ || destroyQueued_) return raw;
    raw->awakened_ = true;
    raw->Awake();
    // Awake may have disabled the component, switched the object off or queued its destruction, so
    // all three are checked again.
    if (raw->enabled_ && activeInHierarchy_ && !raw->destroyQueued_) {
        raw->enabledFired_ = true;
        raw->OnEnable();
        world_->QueueStart(raw);
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(!world_->InLoadBatch());
}

void GameObject::OnHierarchyChanged(bool /*wasActive*/) {
    RefreshActive(!world_->InLoadBatch());
}

void GameObject::RefreshActive(bool fireHooks) {
    world_->NoteStructureChange(this);
    Transform* p = transform_.parent();
    // Reads the parent's stored flag, so a parent must be refreshed before its children. An object
    // set active under an inactive parent stays inactive here.
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (fireHooks) FireActivation(now);
    }
    // Copy: hooks may re-parent children.
    auto kids = transform_.children();
    for (Transform* c : kids) c->gameObject()->RefreshActive(fireHooks);
}

void GameObject::FireActivation(bool nowActive) {
    // Index loop: hooks may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        if (nowActive) {
            if (!activeInHierarchy_) return;  // a hook switched us off again
            // Awake runs once in a component's life, while OnEnable runs again at later
            // activations.
            if (!c->awakened_) {
                c->awakened_ = true;
                c->Awake();
            }
            // If Awake turned the component off and on again, SetEnabled has already fired
            // OnEnable, and enabledFired_ prevents a second call.
            if (c->enabled_ && activeInHierarchy_ && !c->enabledFired_) {
                c->enabledFired_ = true;
                c->OnEnable();
                if (!c->started_) world_->QueueStart(c);
            }
        } else {
            if (c->enabledFired_) {
                c->enabledFired_ = false;
                c->OnDisable();
            }
            // Done for disabled components too, as their routines can outlive OnDisable.
            world_->routines().StopAll(c);
        }
    }
}

bool GameObject::SendMessage(const std::string& method) {
    bool any = false;
    // Goes by index because an operation may add components, which can move the vector's storage.
    // The size is read again each time, so the new ones get the message too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        if (c->CallMethod(method)) any = true;
    }
    return any;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
    bool any = false;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyQueued_) continue;
        if (c->CallMethod(method, argument)) any = true;
    }
    return any;
}

std::string GameObject::Path() const {
    std::string p = name;
    // Climbs from the parent and prepends each name, so the root ends up first.
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

}  // namespace vr
