// Animated by hand each frame from the triggers rather than with tweens, so a new destination
// given while the old one shrinks simply pops in again from where it is.
#include "navigation/SelectedDestinyLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/drawing/ParticleSystem.h"
#include "navigation/FaceCamera.h"
#include "navigation/MapDrawOrder.h"

namespace camins {

namespace {
constexpr float kArrowHeight = 3.4f;  // above the point, clear of the marker's badge
constexpr float kBob = 0.3f;

// Overshoots a little before it settles, like a sign dropped into place.
float Pop(float t) {
  const float c = 1.70158f;
  const float u = t - 1;
  return 1 + (c + 1) * u * u * u + c * u * u;
}
}  // namespace

SelectedDestiny& SelectedDestinyLook::Build(GameObject& object, const MapPictures& pictures) {
  object.AddComponent<Animator>();
  GameObject& lookObject = GameObject::Create("Look", &object);
  auto& ringSprite = GameObject::Create("Ring", &lookObject).AddComponent<SpriteRenderer>();
  ringSprite.sprite = pictures.destinyRing;
  ringSprite.sortingOrder = MapDrawOrder::markerShadows + 1;
  ringSprite.color = Color::Hex(0xFFF3C4);
  GameObject& arrowObject = GameObject::Create("Arrow", &lookObject);
  arrowObject.AddComponent<FaceCamera>();
  auto& arrowSprite = GameObject::Create("Picture", &arrowObject).AddComponent<SpriteRenderer>();
  arrowSprite.sprite = pictures.destinyArrow;
  arrowSprite.sortingOrder = MapDrawOrder::destiny;

  auto& sparkles = GameObject::Create("Sparkles", &object).AddComponent<ParticleSystem>();
  sparkles.sortingOrder = MapDrawOrder::destiny;
  sparkles.playOnAwake = false;
  sparkles.loop = false;
  sparkles.duration = 0.5f;
  sparkles.startLifetime = {0.7f, 1.2f};
  sparkles.startSpeed = {1.2f, 2.4f};
  sparkles.sprite = pictures.sparkle;
  sparkles.startSize = {0.6f, 1.1f};
  sparkles.endSizeFactor = 0.3f;
  sparkles.startRotation = {0, 90};
  sparkles.angularVelocity = {-90, 90};
  sparkles.startColor = Color::Hex(0xFFF4B0);
  sparkles.endColor = Color::Hex(0xFFB347, 0);
  sparkles.emissionRate = 30;
  sparkles.spread = 25;
  sparkles.shapeRadius = 2.1f;

  auto& self = object.AddComponent<SelectedDestinyLook>();
  self.look = lookObject.Weak();
  self.ring = ringSprite.WeakAs<SpriteRenderer>();
  self.arrow = arrowSprite.WeakAs<SpriteRenderer>();
  self.Apply();

  auto& destiny = object.AddComponent<SelectedDestiny>();
  destiny.particles = sparkles.WeakAs<ParticleSystem>();
  return destiny;
}

void SelectedDestinyLook::Update() {
  if (Animator* a = gameObject().GetComponent<Animator>()) {
    // Both in one frame: the later call wins, and the traveller always hides before it shows.
    const bool exit = a->ConsumeTrigger("Exit");
    const bool restart = a->ConsumeTrigger("Restart");
    if (exit) showing_ = false;
    if (restart) showing_ = true;
  }
  const float step = appearTime > 0 ? Time::deltaTime() / appearTime : 1.f;
  shown_ = std::clamp(shown_ + (showing_ ? step : -step), 0.f, 1.f);
  clock_ += Time::deltaTime();
  Apply();
}

bool SelectedDestinyLook::Animating() const {
  if (Animator* a = gameObject().GetComponent<Animator>())
    if (a->IsTriggerSet("Exit") || a->IsTriggerSet("Restart")) return true;
  return showing_ ? shown_ < 1 : shown_ > 0;
}

void SelectedDestinyLook::Apply() {
  GameObject* root = look.Get();
  if (!root) return;
  root->SetActive(shown_ > 0);
  if (shown_ <= 0) return;
  const float size = showing_ ? Pop(shown_) : shown_;
  if (SpriteRenderer* r = ring.Get()) {
    const float pulse = 1 + 0.06f * std::sin(clock_ * 5);
    r->transform().SetLocalScale(Vector3::One() * (size * pulse));
    r->transform().SetLocalEulerAngles({0, 0, -clock_ * 35});
    r->color.a = shown_;
  }
  if (SpriteRenderer* r = arrow.Get()) {
    // The arrow's upright holder bobs; the picture in it grows and shrinks.
    if (GameObject* holder = r->gameObject().parent())
      holder->transform().SetLocalPosition({0, kArrowHeight + kBob * std::sin(clock_ * 4.5f), 0});
    r->transform().SetLocalScale(Vector3::One() * size);
    r->color.a = shown_;
  }
}

}  // namespace camins
