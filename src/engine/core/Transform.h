// Where an object is: local position, rotation (Euler degrees) and scale relative to its parent,
// and the world values derived from the chain of parents.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace camins {

// Only the local position, Euler angles and scale are stored; quaternions and world values are
// worked out on each call. The parent is read through the owning object, so there is no second
// link to keep in step when the hierarchy changes.
class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Vector3 localEulerAngles() const { return localEuler_; }
  // Angles set here are kept as given, so 370 reads back as 370. SetLocalRotation derives them
  // from a quaternion, which describes the same rotation for 370 and 10 degrees.
  void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
  Quaternion localRotation() const { return Quaternion::Euler(localEuler_); }
  void SetLocalRotation(Quaternion q) { localEuler_ = q.EulerAngles(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 world) { SetRotation(Quaternion::Euler(world)); }
  // A product per axis that leaves rotation out, so it is inexact below a rotated, unevenly scaled
  // parent.
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // The three directions use rotation alone; scale does not change them.
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }

 private:
  GameObject& owner_;
  Vector3 localPosition_;
  Vector3 localEuler_;
  // Starts at one because a zero scale would collapse every child onto this object's position.
  Vector3 localScale_ = Vector3::One();
};

}  // namespace camins
