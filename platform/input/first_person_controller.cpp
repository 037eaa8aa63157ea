/*
 * Turns one frame's input into movement and view for a first-person rig. Update walks the body
 * first, using the yaw left by the previous frame, then either steps the turn back home or applies
 * mouse, drag and stick to the view. Yaw lives in the rig's rotation and pitch in the pivot's
 * local rotation, with no copy kept here. Start must run before Update, as it records the home
 * angles that the yaw limits and the turn home are measured from.
 */
#include "platform/input/first_person_controller.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/character_motion.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/joystick.h"

namespace vr {
namespace {

constexpr float kStickDeadZone = 0.15f;

// Wraps into [-180, 180): 190 becomes fmod(370, 360) - 180 = -170. fmod keeps its input's sign, so
// -190 gives -10 and needs the extra 360 to end at 170.
float Signed180(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

float Dead(float v) {
    return std::abs(v) < kStickDeadZone ? 0.0f : v;
}

float KeyAxis(const InputState& in, const char* neg, const char* pos) {
    float v = 0;
    if (in.ActionDown(pos)) v += 1;
    if (in.ActionDown(neg)) v -= 1;
    return v;
}

}  // namespace

Transform* FirstPersonController::Pivot() const {
    if (cameraPivot) return &cameraPivot->transform();
    const auto& children = transform()->children();
    return children.empty() ? nullptr : children.front();
}

float FirstPersonController::yaw() const {
    return Signed180(ToEuler(transform()->rotation()).y);
}

float FirstPersonController::pitch() const {
    Transform* pivot = Pivot();
    return pivot ? Signed180(ToEuler(pivot->localRotation).x) : 0.0f;
}

void FirstPersonController::Look(float yawDegrees, float pitchDegrees) {
    // Angles are read back from the transforms each time, so a tween that turns the rig (a guided
    // move) is not undone here.
    if (yawDegrees != 0) {
        // Wrapping after the addition suits free turning only. With limits of +-175, an offset of
        // 170 plus 30 would wrap to -160 and pass the clamp on the far side; the limited case adds
        // the input after wrapping, so 200 stops at 175.
        float turned = Signed180(yaw() + yawDegrees - homeYaw_);
        // Held inside the arc round home; a limit of 180 either way is no limit.
        if (minYaw > -180 || maxYaw < 180)
            turned = std::clamp(Signed180(yaw() - homeYaw_) + yawDegrees, minYaw, maxYaw);
        transform()->SetRotation(Euler(0, homeYaw_ + turned, 0));
    }
    Transform* pivot = Pivot();
    if (pivot && pitchDegrees != 0) {
        float p = std::clamp(pitch() + pitchDegrees, minPitch, maxPitch);
        pivot->localRotation = Euler(p, 0, 0);
    }
}

// Devices add up, and only a sum longer than 1 is scaled back: two keys giving (1, 1) become about
// (0.71, 0.71), while a half-pushed stick keeps half speed.
Vec2 FirstPersonController::MoveInput(const InputState* in) const {
    Vec2 m{0, 0};
    if (in) {
        m.x += KeyAxis(*in, "MoveLeft", "MoveRight");
        m.y += KeyAxis(*in, "MoveBack", "MoveForward");
        m.x += Dead(in->Axis(GamepadAxis::LeftX));
        m.y -= Dead(in->Axis(GamepadAxis::LeftY));  // the stick's y grows downwards
    }
    if (joystick) m += joystick->value();
    float len = glm::length(m);
    return len > 1 ? m / len : m;
}

void FirstPersonController::Walk(Vec2 input, bool jump, float dt) {
    PhysicsSystem* physics = world().GetSystem<PhysicsSystem>();
    CapsuleBody body;
    body.mask = static_cast<uint32_t>(collisionMask);
    if (auto* capsule = GetComponent<CapsuleCollider>()) {
        Vec3 s = transform()->localScale;
        body.radius = capsule->radius * std::max(s.x, s.z);
        body.height = capsule->height * s.y;
    }
    body.stepHeight = std::min(body.stepHeight, body.height * 0.5f);

    Vec3 feet = transform()->position();
    Vec3 start = feet;
    if (input != Vec2{0, 0}) {
        float y = glm::radians(yaw());
        Vec3 forward{std::sin(y), 0, std::cos(y)};
        Vec3 right{std::cos(y), 0, -std::sin(y)};
        feet = SlideMove(physics, feet, (right * input.x + forward * input.y) * (moveSpeed * dt), body);
    }

    // Probed after the slide and from step height above the feet, so a low ledge just walked onto
    // counts as ground.
    float ground = GroundBelow(physics, feet, body, groundHeight);
    if (grounded_ && jump) {
        verticalSpeed_ = jumpSpeed;
        grounded_ = false;
    }
    // Walking off an edge starts a fall here; the small tolerance absorbs rounding. A jump at
    // speed 4 with gravity 15 and dt 0.02 drops to 3.7 and rises 0.074 this frame.
    if (!grounded_ || feet.y > ground + 1e-3f) {
        verticalSpeed_ -= gravity * dt;
        feet.y += verticalSpeed_ * dt;
        grounded_ = false;
    }
    if (feet.y <= ground) {
        // Landed, or walked onto something no higher than a step.
        feet.y = ground;
        verticalSpeed_ = 0;
        grounded_ = true;
    }
    if (feet != start) transform()->SetPosition(feet);
}

void FirstPersonController::Start() {
    homeYaw_ = yaw();
    homePitch_ = pitch();
}

void FirstPersonController::StepHome(float dt) {
    const float step = homeTurnSpeed * dt;
    // Yaw is wrapped to take the short way: home 170 and yaw -170 give -20, not 340.
    const float dy = Signed180(homeYaw_ - yaw()), dp = homePitch_ - pitch();
    // Both angles arrive together, the larger one at full speed.
    const float longest = std::max(std::abs(dy), std::abs(dp));
    // With 90 and 30 degrees left and a step of 6, share is 1/15, so they move 6 and 2. Once the
    // larger fits in the step, share is exactly 1, which also avoids dividing by zero at home.
    const float share = longest > step ? step / longest : 1.0f;
    transform()->SetRotation(Euler(0, yaw() + dy * share, 0));
    if (Transform* pivot = Pivot()) pivot->localRotation = Euler(pitch() + dp * share, 0, 0);
    if (share >= 1.0f) turningHome_ = false;
}

void FirstPersonController::Update() {
    float dt = world().time.deltaTime;
    if (dt <= 0) return;  // paused
    InputState* in = InputSystem::StateOf(world());
    if (touchControls && in) touchControls->SetActive(in->touchSeen);

    bool jump =
        jumpRequested_ || (in && (in->ActionPressed("Jump") || in->ButtonPressed(GamepadButton::South)));
    // Cleared even in mid-air, so an early request is dropped rather than saved for landing; the
    // paused return above leaves it pending.
    jumpRequested_ = false;
    Walk(MoveInput(in), jump, dt);
    if (!in) return;

    if (!homeAction.empty() && (in->ActionPressed(homeAction) || in->ButtonPressed(kHomeButton))) TurnHome();
    if (turningHome_) {
        // The turn home owns the view until it is there.
        StepHome(dt);
        return;
    }
    Vec2 mouse = in->mouseDelta() * (lookSensitivity * sensitivityScale);
    Vec2 drag = in->lookDrag() * touchLookSensitivity;
    Vec2 stick{Dead(in->Axis(GamepadAxis::RightX)), Dead(in->Axis(GamepadAxis::RightY))};
    // Stick deflection is a rate and needs dt; mouse and drag are already distances for the frame.
    stick *= stickLookSpeed * dt;
    Vec2 look = mouse + drag + stick;
    // Screen y grows down: dragging down looks down, which is positive pitch.
    Look(look.x, invertY ? -look.y : look.y);
}

}  // namespace vr
