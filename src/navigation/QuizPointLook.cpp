// The badge's parts are sprites on one upright child, stacked by sorting order; the shadow stays
// on the ground so the badge seems to stand on the map.
#include "navigation/QuizPointLook.h"

#include "engine/drawing/SpriteRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "navigation/FaceCamera.h"
#include "navigation/MapDrawOrder.h"
#include "navigation/WaypointBuilder.h"

namespace camins {

namespace {
// Returns a reference into the new child of parent, so Build can still tint, move or hide a part
// after making it. A higher order draws over a lower one.
SpriteRenderer& Part(GameObject& parent, const char* name, const Sprite& sprite, int order) {
  auto& r = GameObject::Create(name, &parent).AddComponent<SpriteRenderer>();
  r.sprite = sprite;
  r.sortingOrder = order;
  return r;
}
}  // namespace

QuizPointUI& QuizPointLook::Build(GameObject& waypoint, const MapPictures& pictures) {
  SpriteRenderer& shadow = Part(waypoint, "Shadow", pictures.shadow, MapDrawOrder::markerShadows);
  // The shadow hangs from the waypoint and not from the turning child below, so the badge can face
  // the camera without dragging it along.
  shadow.transform().SetLocalPosition({0.35f, -0.9f, 0});

  // One FaceCamera on the holder turns all the badge's parts together, which keeps them aligned
  // with each other.
  GameObject& face = GameObject::Create("Look", &waypoint);
  face.AddComponent<FaceCamera>();
  SpriteRenderer& circle = Part(face, "Circle", pictures.disc, MapDrawOrder::markers);
  SpriteRenderer& sphere = Part(face, "Sphere", pictures.hollow, MapDrawOrder::markers + 1);
  SpriteRenderer& border = Part(face, "OuterBorder", pictures.border, MapDrawOrder::markers + 2);
  // Shares its sorting order with the plain border, because QuizPointUI::UpdateUI shows exactly
  // one of the two.
  SpriteRenderer& done =
      Part(face, "OuterBorderComplete", pictures.borderDone, MapDrawOrder::markers + 2);
  SpriteRenderer& star = Part(face, "Star", pictures.star, MapDrawOrder::markers + 3);
  star.transform().SetLocalScale({1.05f, 1.05f, 1});

  auto& touch = waypoint.AddComponent<BoxCollider>();
  touch.size = {kTouchWidth, kTouchHeight, 1};

  // QuizPointsBuilder adds the component and sets its ID before calling here. A second one would
  // leave that ID on a marker without any parts, so an existing one is filled in.
  QuizPointUI* marker = waypoint.GetComponent<QuizPointUI>();
  if (!marker) marker = &waypoint.AddComponent<QuizPointUI>();
  marker->sprCircle = circle.WeakAs<SpriteRenderer>();
  marker->sphere = sphere.gameObject().Weak();
  marker->star = star.gameObject().Weak();
  marker->outerBorder = border.gameObject().Weak();
  marker->outerBorderComplete = done.gameObject().Weak();
  marker->collider = touch.WeakAs<Collider>();
  if (GameObject* standing = waypoint.Find(WaypointBuilder::kStandingPointName))
    marker->playerPositionTrasform = standing->Weak();
  // Not passed until its quiz says otherwise.
  done.gameObject().SetActive(false);
  star.gameObject().SetActive(false);
  return *marker;
}

}  // namespace camins
