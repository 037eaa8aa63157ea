/*
 * Holds one node of the scene tree. The local pose is the stored data, and world values are
 * computed from it through the parents, so local fields can be written directly with nothing to
 * refresh. Links between nodes are raw pointers that this class never deletes; SetParent changes
 * both ends together, so a child's parent_ and the parent's children_ agree.
 */
#pragma once
// Position, rotation and scale in a parent's space; world pose derived on demand.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace vr {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local pose.
    Vec3 localPosition{0, 0, 0};
    // The order is w, x, y, z, so this is no rotation.
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    // Angles come back in [0, 360), so a yaw set to -90 reads as 270.
    Vec3 localEulerAngles() const { return ToEuler(localRotation); }
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Euler(deg); }

    // World pose.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(Vec3 deg) { SetRotation(Euler(deg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Applies rotation only; unlike TransformPoint it ignores position and scale.
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    void LookAt(Vec3 worldTarget, Vec3 up = kUp);
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    // Multiplying on the right turns about the transform's own axes, whereas Translate moves along
    // world axes.
    void Rotate(Vec3 eulerDeg) { localRotation = localRotation * Euler(eulerDeg); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays is true (the default), else keeps the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // An index out of range throws, and so does a negative one, which the cast turns into a huge
    // value.
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& path) const;  // "A/B/C" under this transform
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace vr
