#pragma once
// The world's animation facility: the loaded clips and controllers, and every Animator, advanced
// once a frame on game time after the components' Update.
#include <string>
#include <vector>

#include "platform/animation/animation_library.h"
#include "platform/animation/animator_view.h"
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

    // The drawing screen's width over height, for animators that stop posing out of sight.
    void SetViewAspect(float aspect) { aspect_ = aspect > 0 ? aspect : aspect_; }

    void Update(World& world, float dt) override;
    // Poses the animators that were out of sight at Update and came into it as the camera moved.
    void LateUpdate(World& world, float dt) override;
    void OnComponentDestroyed(Component* c) override;

private:
    void PassOver(World& world, bool late, float dt);
    float aspect_ = 16.0f / 9.0f;
    AnimatorView view_;
    bool anyOwed_ = false;
    AnimationLibrary library_;
    std::vector<Animator*> animators_;  // null slots are dropped after each pass
    bool updating_ = false;
};

}  // namespace vr
