#include "platform/core/world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace vr {

namespace {
World* g_current = nullptr;
}

World::World() : previous_(g_current) {
    g_current = this;
    objects_.reserve(1024);
    components_.reserve(2048);
}

namespace {
// A bound on how often teardown looks again for roots that hooks made meanwhile.
constexpr int kTeardownPasses = 8;
}  // namespace

World::~World() {
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnWorldClearing();
    // Run the hooks of everything still alive, then free it all. A hook may move a child out of a
    // dying parent, making it a root of its own: go round until no root is left.
    for (int pass = 0; pass < kTeardownPasses; ++pass) {
        std::vector<GameObject*> roots = Roots();
        if (roots.empty()) break;
        for (GameObject* r : roots) DestroyNow(r);
        FlushDestroyed();
    }
    FlushDestroyed();
    routines_.Clear();
    objects_.clear();
    systemMemo_.clear();
    systems_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::Current() {
    return g_current;
}

void World::NoteStructureChange(GameObject* at) {
    ++structureVersion_;
    if (!at) return;
    at->transform_.root()->owner_->treeVersion_ = structureVersion_;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* go = objects_.back().get();
    if (parent) {
        go->transform_.parent_ = parent;
        parent->children_.push_back(&go->transform_);
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    NoteStructureChange(go);
    if (loadBatch_ > 0) batchObjects_.push_back(go);
    return go;
}

void World::RegisterComponent(Component* c) {
    components_.push_back(c);
    componentHooks_.push_back(c->frameHooks_);
    ++componentsVersion_;
    NoteStructureChange(c->owner_);
}

void World::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void World::BeginLoadBatch() {
    ++loadBatch_;
}

void World::EndLoadBatch() {
    if (loadBatch_ == 0 || --loadBatch_ > 0) return;
    std::vector<GameObject*> batch;
    batch.swap(batchObjects_);
    ++structureVersion_;
    for (GameObject* go : batch) NoteStructureChange(go);
    // Cached activity was computed while hooks were held back; refresh it, then wake in creation order.
    for (GameObject* go : batch) {
        Transform* p = go->transform_.parent();
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    for (GameObject* go : batch) {
        if (go->destroyQueued_ || !go->activeInHierarchy_) continue;
        go->FireActivation(true);
    }
    if (!inFrame_ && loadBatch_ == 0) FlushDestroyed();
}

void World::Destroy(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        NoteStructureChange(go);
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
        destroyObjects_.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        NoteStructureChange(c->owner_);
        if (c->destroyQueued_) return;
        c->destroyQueued_ = true;
        destroyComponents_.push_back(c);
    }
    // Always deferred: the caller may be a hook of the very object being destroyed.
}

void World::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay <= 0) {
        Destroy(obj);
        return;
    }
    RefBase ref(obj, obj->LifeHandle());
    // Owned by no component: the call lives as long as the world.
    scheduler_.Schedule(nullptr, "__destroy", time.time + delay, -1.0f, [this, ref] {
        if (ref) Destroy(ref.GetObject());
    });
}

void World::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    DestroyNow(obj);
    FlushDestroyed();
}

void World::ReleaseComponent(Component* c) {
    NoteStructureChange(c->owner_);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->OnComponentDestroyed(c);
    scheduler_.CancelAll(c);
    routines_.StopAll(c);
    c->MarkDead();
    deadComponents_.push_back(c);
}

void World::DestroyComponentNow(Component* c) {
    if (!c->IsAlive()) return;
    GameObject* go = c->owner_;
    if (c->enabledFired_) {
        c->enabledFired_ = false;
        c->OnDisable();
    }
    if (c->awakened_) c->OnDestroy();
    ReleaseComponent(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        std::unique_ptr<Component> keep = std::move(*it);
        list.erase(it);
        if (auto at = std::find(components_.begin(), components_.end(), c); at != components_.end()) {
            componentHooks_.erase(componentHooks_.begin() + (at - components_.begin()));
            components_.erase(at);
        }
        // Gone already: its address may be reused before the next sweep.
        deadComponents_.erase(std::remove(deadComponents_.begin(), deadComponents_.end(), c),
                              deadComponents_.end());
        ++componentsVersion_;
        pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), c), pendingStart_.end());
    }
}

void World::DestroyNow(GameObject* obj) {
    if (!obj->IsAlive()) return;
    NoteStructureChange(obj);
    obj->destroyQueued_ = true;
    // Children first go down with their parent; hooks see the object still in place.
    for (auto& c : obj->components_) {
        if (!c->IsAlive()) continue;
        if (c->enabledFired_) {
            c->enabledFired_ = false;
            c->OnDisable();
        }
    }
    // Taken after OnDisable: a hook may move a child out to keep it.
    auto kids = obj->transform_.children();
    for (Transform* k : kids) DestroyNow(k->gameObject());
    for (auto& c : obj->components_) {
        if (!c->IsAlive()) continue;
        if (c->awakened_) c->OnDestroy();
        ReleaseComponent(c.get());
    }
    obj->transform_.DetachFromParent();
    for (Transform* k : obj->transform_.children_) k->parent_ = nullptr;
    obj->transform_.children_.clear();
    obj->MarkDead();
    deadObjects_.push_back(obj);
}

void World::FlushDestroyed() {
    // Destroy hooks may destroy more; loop until quiet.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Component*> comps;
        comps.swap(destroyComponents_);
        for (Component* c : comps) DestroyComponentNow(c);
        std::vector<GameObject*> objs;
        objs.swap(destroyObjects_);
        for (GameObject* o : objs) DestroyNow(o);
    }
    // Counted as they die, so a quiet frame does not walk every object.
    // The lists of the dead are matched by address, so the sweeps below read no object's memory.
    if (!deadObjects_.empty()) {
        if (!deadComponents_.empty()) {
            std::sort(deadComponents_.begin(), deadComponents_.end());
            size_t kept = 0;
            for (size_t i = 0; i < components_.size(); ++i) {
                if (std::binary_search(deadComponents_.begin(), deadComponents_.end(), components_[i]))
                    continue;
                components_[kept] = components_[i];
                componentHooks_[kept] = componentHooks_[i];
                ++kept;
            }
            components_.resize(kept);
            componentHooks_.resize(kept);
            ++componentsVersion_;
            pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                               [](Component* c) { return !c->IsAlive(); }),
                                pendingStart_.end());
            deadComponents_.clear();
        }
        std::sort(deadObjects_.begin(), deadObjects_.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [this](auto& o) {
                                          return std::binary_search(deadObjects_.begin(), deadObjects_.end(),
                                                                    o.get());
                                      }),
                       objects_.end());
        deadObjects_.clear();
    }
}

GameObject* World::Find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        size_t slash = nameOrPath.find('/');
        std::string head = nameOrPath.substr(0, slash);
        for (auto& o : objects_) {
            if (o->destroyQueued_ || o->transform_.parent() || o->name != head) continue;
            if (Transform* t = o->transform_.Find(nameOrPath.substr(slash + 1)))
                if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroyQueued_ && o->activeInHierarchy() && o->name == nameOrPath) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyQueued_ && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->destroyQueued_ && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
        if (!c->IsAlive() || c->started_) continue;
        c->startQueued_ = false;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
        c->started_ = true;
        ++structureVersion_;  // it ticks from now on
        c->Start();
    }
}

bool World::Ticks(const Component* c, uint8_t hook) {
    // The type's hook bit first: most components have no per-frame work and are passed over
    // without touching their object or life handle.
    return (c->frameHooks_ & hook) && c->started_ && !c->destroyQueued_ && c->enabled_ && c->owner_ &&
           c->owner_->activeInHierarchy_ && c->IsAlive();
}

void World::RunHookFrom(size_t i, uint8_t hook, void (Component::*fn)(), bool bounded, size_t n) {
    for (; i < components_.size() && (!bounded || i < n); ++i)
        if (Ticks(components_[i], hook)) (components_[i]->*fn)();
}

void World::RunHook(HookList& list, uint8_t hook, void (Component::*fn)(), bool bounded) {
    if (list.version != componentsVersion_) {
        list.at.clear();
        for (size_t i = 0; i < components_.size(); ++i)
            if (componentHooks_[i] & hook) list.at.push_back(static_cast<uint32_t>(i));
        list.version = componentsVersion_;
        list.structure = ~uint64_t{0};
    }
    // Most of those with the hook sit on switched-off objects; passing them over each frame costs
    // a visit to each component and its object.
    if (list.structure != structureVersion_) {
        list.live.clear();
        for (uint32_t i : list.at)
            if (Ticks(components_[i], hook)) list.live.push_back(i);
        list.structure = structureVersion_;
    }
    // Walking only the live components is the same as walking them all while nothing is switched
    // on, off or added; after a hook does that, the rest goes by the full list, and after a hook
    // adds or removes components, the plain way.
    const size_t n = components_.size();
    const uint64_t version = componentsVersion_, structure = structureVersion_;
    for (size_t k = 0; k < list.live.size(); ++k) {
        const size_t i = list.live[k];
        if (Ticks(components_[i], hook)) (components_[i]->*fn)();
        if (componentsVersion_ != version) return RunHookFrom(i + 1, hook, fn, bounded, n);
        if (structureVersion_ == structure) continue;
        for (auto it = std::upper_bound(list.at.begin(), list.at.end(), i); it != list.at.end(); ++it) {
            const size_t j = *it;
            if (Ticks(components_[j], hook)) (components_[j]->*fn)();
            if (componentsVersion_ != version) return RunHookFrom(j + 1, hook, fn, bounded, n);
        }
        return;
    }
}

void World::Step() {
    inFrame_ = true;
    GameTime& t = time;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(t.frameStep);
    t.deltaTime = static_cast<float>(t.frameStep * t.timeScale);
    t.unscaledTime += t.frameStep;
    t.time += t.deltaTime;

    RunStarts();

    t.fixedAccumulator += t.deltaTime;
    const double fixed = t.fixedDeltaTime > 0 ? t.fixedDeltaTime : 0.02;
    int guard = 0;
    while (t.fixedAccumulator + 1e-9 >= fixed && guard++ < 64) {
        t.fixedAccumulator -= fixed;
        // Components added by a fixed step are still reached by it (the bound grows).
        RunHook(hookLists_[0], kFixedUpdateHook, &Component::FixedUpdate, false);
        for (size_t si = 0; si < systems_.size(); ++si)
            systems_[si]->FixedStep(*this, static_cast<float>(fixed));
    }

    RunHook(hookLists_[1], kUpdateHook, &Component::Update, true);
    scheduler_.RunDue(t.time);
    routines_.Tick(t);
    // By index, here and in every loop over the systems: one may add another while the loop runs.
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->Update(*this, t.deltaTime);
    RunHook(hookLists_[2], kLateUpdateHook, &Component::LateUpdate, true);
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->LateUpdate(*this, t.deltaTime);

    FlushDestroyed();
    inFrame_ = false;
    if (!endOfFrame_.empty()) {
        std::vector<std::function<void()>> work;
        work.swap(endOfFrame_);
        for (auto& fn : work) fn();
        FlushDestroyed();
    }
}

void World::Advance(double seconds) {
    int64_t frames = static_cast<int64_t>(std::llround(seconds / time.frameStep));
    AdvanceFrames(frames);
}

void World::AdvanceFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) Step();
}

void World::ClearScene() {
    bool wasInFrame = inFrame_;
    inFrame_ = true;
    // As at teardown: an object a hook moved out of a dying parent goes too.
    for (int pass = 0; pass < kTeardownPasses; ++pass) {
        bool any = false;
        for (GameObject* r : Roots())
            if (!r->dontDestroyOnLoad && r->IsAlive() && !r->destroyQueued_) {
                DestroyNow(r);
                any = true;
            }
        if (!any) break;
    }
    inFrame_ = wasInFrame;
    FlushDestroyed();
}

void Destroy(Object* obj) {
    if (World* w = World::Current()) w->Destroy(obj);
}
void Destroy(Object* obj, float delay) {
    if (World* w = World::Current()) w->Destroy(obj, delay);
}

}  // namespace vr
