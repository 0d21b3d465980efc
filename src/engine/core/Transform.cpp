/*
 * Converts between local and world space by recursion up the chain of parents. Nothing is cached,
 * so each query walks to the root and sees the parents' present values, and the world setters
 * store only the local value that gives the wanted result under the present parent.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace camins {

namespace {
// An axis scaled to zero cannot be undone and gives 0 instead of infinity or NaN: (6, 4, 2) by (2,
// 0, 1) is (3, 0, 2).
Vector3 SafeDivide(Vector3 v, Vector3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Scale, then rotation, then position: without rotation, x = 3 at scale 2 and position 10
  // becomes 16.
  Vector3 inParent = localPosition_ + localRotation() * Vector3::Scale(localScale_, p);
  Transform* t = parent();
  return t ? t->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* t = parent();
  Vector3 inParent = t ? t->InverseTransformPoint(world) : world;
  // The same steps undone in reverse order: 16 - 10 = 6, then 6 / 2 = 3.
  return SafeDivide(localRotation().Inverse() * (inParent - localPosition_), localScale_);
}

Vector3 Transform::position() const {
  Transform* t = parent();
  return t ? t->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
  Transform* t = parent();
  localPosition_ = t ? t->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  Transform* t = parent();
  return t ? t->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quaternion world) {
  Transform* t = parent();
  SetLocalRotation(t ? t->rotation().Inverse() * world : world);
}

Vector3 Transform::lossyScale() const {
  Transform* t = parent();
  return t ? Vector3::Scale(t->lossyScale(), localScale_) : localScale_;
}

}  // namespace camins
