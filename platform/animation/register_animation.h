#pragma once
// Registers the animation module's component types (Animator) with the content loader.
namespace vr {

void RegisterAnimationComponents();

}  // namespace vr
