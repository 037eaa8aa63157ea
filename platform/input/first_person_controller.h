#pragma once
// Walks and turns a first-person rig: the object turns about Y (yaw) and carries the camera child,
// which tilts about X (pitch). Moves with WASD / arrows, the left stick or the on-screen joystick;
// looks with the captured mouse, the right stick or a drag on the right half of a touch screen;
// jumps with Space. The body is an upright capsule (its CapsuleCollider's size) that slides along
// static colliders instead of passing through them.
//
// The player's settings scale the mouse look (sensitivityScale) and may invert it (invertY).
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/input_state.h"
#include "platform/physics/raycast_hit.h"
#include "platform/ui/joystick.h"

namespace vr {

class GameObject;
class InputState;

class FirstPersonController : public Component {
public:
    float moveSpeed = 3.0f;             // metres per second
    float lookSensitivity = 0.12f;      // degrees per mouse pixel at 100 %
    float touchLookSensitivity = 0.2f;  // degrees per dragged pixel
    float stickLookSpeed = 140;         // degrees per second at full right stick
    bool invertY = false;
    float sensitivityScale = 1;  // the player's multiplier on lookSensitivity, set at run time
    float jumpSpeed = 4.0f;      // metres per second upwards
    float gravity = 15.0f;
    float minPitch = -80, maxPitch = 80;
    // The turn allowed either side of the yaw the rig starts with (its home); +-180 turns freely.
    float minYaw = -180, maxYaw = 180;
    // The action (and the gamepad's north button) that turns the view smoothly back home.
    std::string homeAction;
    float homeTurnSpeed = 360;  // degrees per second
    static constexpr GamepadButton kHomeButton = GamepadButton::North;
    float groundHeight = 0;  // the street level when no collider is below
    int collisionMask = static_cast<int>(kDefaultRaycastLayers);
    Ref<GameObject> cameraPivot;    // tilted for pitch; empty: the first child
    Ref<Joystick> joystick;         // the on-screen stick
    Ref<GameObject> touchControls;  // shown once the screen has been touched

    float yaw() const;
    float pitch() const;
    bool grounded() const { return grounded_; }
    // Turns the view by these degrees (pitch clamped); what the look inputs call.
    void Look(float yawDegrees, float pitchDegrees);
    // Starts the turn back to the home yaw and pitch.
    void TurnHome() { turningHome_ = true; }
    bool turningHome() const { return turningHome_; }
    float homeYaw() const { return homeYaw_; }

    // Jumps on the next frame if standing (the on-screen jump button calls this).
    void Jump() { jumpRequested_ = true; }

    void Start() override;
    void Update() override;

    template <class V>
    static void Fields(V& v, FirstPersonController& c) {
        v("moveSpeed", c.moveSpeed);
        v("lookSensitivity", c.lookSensitivity);
        v("touchLookSensitivity", c.touchLookSensitivity);
        v("stickLookSpeed", c.stickLookSpeed);
        v("invertY", c.invertY);
        v("jumpSpeed", c.jumpSpeed);
        v("gravity", c.gravity);
        v("minPitch", c.minPitch);
        v("maxPitch", c.maxPitch);
        v("minYaw", c.minYaw);
        v("maxYaw", c.maxYaw);
        v("homeAction", c.homeAction);
        v("homeTurnSpeed", c.homeTurnSpeed);
        v("groundHeight", c.groundHeight);
        v("collisionMask", c.collisionMask);
        v("cameraPivot", c.cameraPivot);
        v("joystick", c.joystick);
        v("touchControls", c.touchControls);
    }
    template <class M>
    static void Methods(M& m) {
        m("Jump", &FirstPersonController::Jump);
        m("TurnHome", &FirstPersonController::TurnHome);
    }

private:
    Transform* Pivot() const;
    Vec2 MoveInput(const InputState* in) const;
    void Walk(Vec2 input, bool jump, float dt);
    float verticalSpeed_ = 0;
    bool grounded_ = true;
    bool jumpRequested_ = false;
    void StepHome(float dt);
    float homeYaw_ = 0, homePitch_ = 0;
    bool turningHome_ = false;
};

}  // namespace vr
