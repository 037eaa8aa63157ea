#pragma once
// The world's animation facility: the loaded clips and controllers, and every Animator, advanced
// once a frame on game time after the components' Update.
#include <string>
#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/core/system.h"
#include "platform/scene/content_library.h"

namespace vr {

class Animator;

class AnimationSystem : public System {
public:
    // Loads <contentRoot>/animation; an empty root loads nothing (tests add content by hand).
    // Problems are logged as errors and kept in library().errors().
    explicit AnimationSystem(const std::string& contentRoot = ContentRoot());

    // The world's animation system; adds one over the content folder when the world has none.
    static AnimationSystem& Of(World& world);

    AnimationLibrary& library() { return library_; }

    void Add(Animator* animator);
    const std::vector<Animator*>& animators() const { return animators_; }

    void Update(World& world, float dt) override;
    void OnComponentDestroyed(Component* c) override;

private:
    AnimationLibrary library_;
    std::vector<Animator*> animators_;  // null slots are dropped after each pass
    bool updating_ = false;
};

}  // namespace vr
