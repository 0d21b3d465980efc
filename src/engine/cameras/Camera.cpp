/*
 * Finds and creates the main camera, keeps the overlay stack, and answers projection questions.
 * Those go through View, which gathers the transform, lens and viewport into a CameraView that
 * does the maths. The view is rebuilt on every call, so a moved camera or resized screen shows in
 * the next answer.
 */
#include "engine/cameras/Camera.h"

#include <algorithm>

#include "engine/cameras/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/drawing/Screen.h"

namespace camins {

Camera* Camera::main() {
  // Tagged objects with no camera, or a disabled one, are passed over.
  for (GameObject* o : FindGameObjectsWithTag("MainCamera"))
    if (Camera* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

Camera& Camera::CreateMain(const std::string& name, Vector3 position, float fov) {
  GameObject& go = GameObject::Create(name);
  go.SetTag("MainCamera");
  go.transform().SetPosition(position);
  Camera& cam = go.AddComponent<Camera>();
  cam.fieldOfView = fov;
  go.AddComponent<CameraBrain>();
  return cam;
}

void Camera::AddToStack(Camera& overlay) {
  // The stack holds weak references, so it does not keep an overlay alive; an entry can outlive
  // its camera.
  cameraStack.push_back(overlay.WeakAs<Camera>());
}

void Camera::RemoveFromStack(Camera& overlay) {
  // Removes every matching entry, so an overlay added twice is gone after one call.
  cameraStack.erase(std::remove_if(cameraStack.begin(), cameraStack.end(),
                                   [&](const WeakRef<Camera>& c) { return c.Get() == &overlay; }),
                    cameraStack.end());
}

Rect Camera::pixelRect() const {
  Vector2 s = Screen::size();
  // Flips from a lower-left to a top-left origin: on a 1080 pixel high screen, y 0 and height 0.25
  // give a top edge at 0.75 * 1080 = 810 and a height of 270.
  return {rect.x * s.x, (1 - rect.y - rect.height) * s.y, rect.width * s.x, rect.height * s.y};
}

float Camera::aspect() const {
  return View().aspect();
}

CameraView Camera::View() const {
  CameraView v;
  v.position = transform().position();
  v.rotation = transform().rotation();
  v.fieldOfView = fieldOfView;
  v.nearClipPlane = nearClipPlane;
  v.pixelRect = pixelRect();
  return v;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return View().WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  return View().ScreenToWorldPoint(s);
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
  return View().ScreenPointToRay(s);
}

}  // namespace camins
