// Lines are put at the world origin, unrotated, before they are attached below the drawer, so a
// template whose line reads its points in its own units draws the same picture as one in world
// units.
#include "navigation/PathDrawer.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/drawing/ParticleSystem.h"
#include "navigation/GrowingLine.h"
#include "navigation/PathLook.h"

namespace camins {

PathDrawer::PathDrawer() : prefabAvaibleLineRenderer(PathLook::AvaibleLine()) {}

void PathDrawer::Start() {
  appearSpeed *= 3;
}

void PathDrawer::SetAvaiblePath(const Edge& edge) {
  if (auto segment = ClaimSegment(edge)) CreateAvaiblePath(*segment);
}

void PathDrawer::UpdateNewAvaiblePath(const Edge& edge) {
  if (auto segment = ClaimSegment(edge)) StartCoroutine(DrawNewAvaiblePath(*segment));
}

LineRenderer* PathDrawer::NewLine() {
  if (!prefabAvaibleLineRenderer) {
    Log::Error("path drawer " + gameObject().name() + ": no line template");
    return nullptr;
  }
  GameObject& object = Instantiate(prefabAvaibleLineRenderer, nullptr, "AvaiblePath");
  object.transform().SetPosition({});
  object.transform().SetEulerAngles({});
  object.SetParent(&gameObject(), true);
  LineRenderer* line = object.GetComponent<LineRenderer>();
  if (!line) {
    Log::Error("path drawer " + gameObject().name() + ": the line template has no line renderer");
    Destroy(object);
  }
  return line;
}

LineRenderer* PathDrawer::CreateAvaiblePath(const Segments& segment) {
  LineRenderer* line = NewLine();
  if (!line) return nullptr;
  // A finished line shows no tip; switched off now so it never emits before it is gone.
  if (auto* tip = line->gameObject().GetComponentInChildren<ParticleSystem>(true)) {
    tip->SetEnabled(false);
    Destroy(*tip);
  }
  line->SetPositions(Points(segment));
  return line;
}

Routine PathDrawer::DrawNewAvaiblePath(Segments segment) {
  LineRenderer* created = NewLine();
  if (!created) co_return;
  WeakRef<LineRenderer> drawingLine = created->WeakAs<LineRenderer>();
  WeakRef<ParticleSystem> particles;
  if (auto* tip = created->gameObject().GetComponentInChildren<ParticleSystem>(true))
    particles = tip->WeakAs<ParticleSystem>();

  GrowingLine growing(*this, segment);
  while (true) {
    const bool waits = growing.Advance();
    LineRenderer* line = drawingLine.Get();
    if (!line) co_return;
    line->SetPositions(growing.points());
    if (ParticleSystem* tip = particles.Get()) {
      tip->transform().SetPosition(growing.tip());
      if (!growing.emitting() && tip->isEmitting()) tip->Stop();
    }
    if (!waits) co_return;
    co_await NextFrame();
  }
}

}  // namespace camins
