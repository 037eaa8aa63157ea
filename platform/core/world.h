#pragma once
// Owns every object of the running game and steps it frame by frame on one clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/routine_runner.h"
#include "platform/core/scheduler.h"
#include "platform/core/system.h"
#include "platform/core/time.h"

namespace vr {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The most recently created world still alive (for static look-ups such as Find).
    static World* Current();

    GameTime time;
    Random random{1};

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    void Destroy(Object* obj);               // at the end of the frame
    void FlushDestroyed();                   // runs pending destructions now (safe points only)
    void Destroy(Object* obj, float delay);  // after `delay` game seconds
    void DestroyImmediate(GameObject* obj);
    GameObject* Find(const std::string& nameOrPath) const;  // active objects only
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<GameObject*> Roots() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroyQueued_ || (!includeInactive && !o->activeInHierarchy())) continue;
            for (T* c : o->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }

    // While a load batch is open, new components are not woken; closing it wakes them in creation order.
    void BeginLoadBatch();
    void EndLoadBatch();
    bool InLoadBatch() const { return loadBatch_ > 0; }

    // Systems.
    template <class S, class... A>
    S* AddSystem(A&&... args) {
        auto s = std::make_unique<S>(std::forward<A>(args)...);
        S* raw = s.get();
        systems_.push_back(std::move(s));
        return raw;
    }
    template <class S>
    S* GetSystem() const {
        // Systems are only ever appended, so a system once found stays the first match; a miss
        // holds until the next one is added. Asked many times a frame, hence the memo.
        const std::type_info* type = &typeid(S);
        for (const SystemMemo& m : systemMemo_)
            if (m.type == type && (m.found || m.systems == systems_.size())) return static_cast<S*>(m.found);
        S* found = nullptr;
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) {
                found = t;
                break;
            }
        Remember(type, found);
        return found;
    }

    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }

    // One logic frame of `frameStep` real seconds.
    void Step();
    // Runs whole frames until `seconds` of real time have passed (rounded to the nearest frame).
    void Advance(double seconds);
    void AdvanceFrames(int64_t frames);

    // Work to do once the current frame is over (scene loads).
    void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

    // Destroys every object not marked to survive loads, running their hooks.
    void ClearScene();

    // Internal: component bookkeeping used by GameObject.
    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    bool inFrame() const { return inFrame_; }
    // Changes whenever a component is added to the world or a dead one leaves it.
    uint64_t componentsVersion() const { return componentsVersion_; }
    // Changes whenever the tree may have changed shape: an object made, re-parented, switched on or
    // off or queued for destruction, or a component added, enabled, disabled, queued or removed.
    // Caches of what hangs where (the UI's layout order) key on it.
    uint64_t structureVersion() const { return structureVersion_; }
    // Something changed in the tree at this object: bumps the version, also on its root.
    void NoteStructureChange(GameObject* at);

private:
    friend class GameObject;
    void RunStarts();
    static bool Ticks(const Component* c, uint8_t hook);
    // Indices into components_ of those whose type has a hook, valid for one components_ version,
    // and of those among them that would tick, valid for one structure version as well.
    struct HookList {
        uint64_t version = ~uint64_t{0};
        std::vector<uint32_t> at;
        uint64_t structure = ~uint64_t{0};
        std::vector<uint32_t> live;
    };
    void RunHook(HookList& list, uint8_t hook, void (Component::*fn)(), bool bounded);
    void RunHookFrom(size_t i, uint8_t hook, void (Component::*fn)(), bool bounded, size_t n);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void ReleaseComponent(Component* c);
    // What GetSystem<type> gave; `found` holds the S* it returns.
    struct SystemMemo {
        const std::type_info* type;
        void* found;
        size_t systems;  // systems_.size() when a miss was recorded
    };
    void Remember(const std::type_info* type, void* found) const {
        for (SystemMemo& m : systemMemo_)
            if (m.type == type) {
                m = {type, found, systems_.size()};
                return;
            }
        systemMemo_.push_back({type, found, systems_.size()});
    }

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    uint64_t componentsVersion_ = 0;
    uint64_t structureVersion_ = 0;
    HookList hookLists_[3];  // FixedUpdate, Update, LateUpdate
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<GameObject*> batchObjects_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::unique_ptr<System>> systems_;
    mutable std::vector<SystemMemo> systemMemo_;
    std::vector<GameObject*> deadObjects_;    // marked dead but still in objects_
    std::vector<Component*> deadComponents_;  // marked dead but perhaps still in components_
    std::vector<uint8_t> componentHooks_;     // each one's frameHooks_, beside components_
    Scheduler scheduler_;
    RoutineRunner routines_;
    int loadBatch_ = 0;
    bool inFrame_ = false;
    World* previous_ = nullptr;
};

// Shorthand for the current world's operations, for code that has no component at hand.
void Destroy(Object* obj);
void Destroy(Object* obj, float delay);

}  // namespace vr
