/*
 * Steps the world's animators in up to two passes a frame and owns the library they draw on.
 * Update takes a look through the camera and advances each live, enabled animator; LateUpdate goes
 * over them again only if one still owes a pose and the view reports a change. The list holds
 * plain pointers, so a destroyed animator has to be taken out of it by OnComponentDestroyed.
 */
#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace vr {

AnimationSystem::AnimationSystem(const std::string& contentRoot) {
    if (contentRoot.empty()) return;
    library_.LoadFolder(contentRoot);
    for (const std::string& e : library_.errors()) Log::Error("Animation: {0}", e);
}

// Adding the system loads the content folder, so the first call in a world may read files.
AnimationSystem& AnimationSystem::Of(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return *world.AddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Update(World& world, float dt) {
    PassOver(world, false, dt);
}

void AnimationSystem::LateUpdate(World& world, float dt) {
    // Only a camera that moved since Update can have brought a hidden animator into sight.
    if (anyOwed_ && view_.Look(world, aspect_)) PassOver(world, true, dt);
}

void AnimationSystem::PassOver(World& world, bool late, float dt) {
    // On a late pass LateUpdate has already called Look.
    if (!late) view_.Look(world, aspect_);
    updating_ = true;
    anyOwed_ = false;
    // Events may add or destroy animators while we go: index, and re-read the size.
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (!a || !a->IsAlive() || !a->isActiveAndEnabled()) continue;
        if (!late)
            a->Update(dt, view_);
        else
            a->PoseIfSeen(view_);
        anyOwed_ = anyOwed_ || a->poseOwed();
    }
    updating_ = false;
    animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
}

void AnimationSystem::OnComponentDestroyed(Component* c) {
    auto* animator = dynamic_cast<Animator*>(c);
    if (!animator) return;
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing during a pass would shift later slots: with A, B, C and B updating, removing A puts
    // C in slot 1 just as the loop moves on to 2, skipping it.
    if (updating_)
        *it = nullptr;
    else
        animators_.erase(it);
}

}  // namespace vr
