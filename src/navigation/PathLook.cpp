// Trail colours are those of a dirt track on a sunny map; the tip throws warm sparks that stay
// behind as the line grows, so the eye follows the new path.
#include "navigation/PathLook.h"

#include <memory>

#include "engine/drawing/ParticleSystem.h"
#include "navigation/MapDrawOrder.h"
#include "navigation/MapPictures.h"
#include "navigation/PathTrail.h"

namespace camins {

Prefab PathLook::AvaibleLine() {
  // Decoded by the first line made from this template and shared by the others.
  auto sparkle = std::make_shared<Sprite>();
  return [sparkle](GameObject& line) {
    if (!*sparkle) *sparkle = MapPictures::Picture("sparkle.png", 64);
    auto& trail = line.AddComponent<PathTrail>();
    trail.sortingOrder = MapDrawOrder::paths;
    trail.useWorldSpace = true;
    trail.still = true;  // redrawn while it grows, kept once drawn

    GameObject& tip = GameObject::Create(kTipName, &line);
    auto& sparks = tip.AddComponent<ParticleSystem>();
    sparks.sortingOrder = MapDrawOrder::pathTips;
    sparks.duration = 1;
    sparks.loop = true;
    sparks.worldSpace = true;
    sparks.startLifetime = {0.5f, 1.0f};
    sparks.startSpeed = {1.2f, 3.2f};
    sparks.sprite = *sparkle;
    sparks.startSize = {0.7f, 1.5f};
    sparks.endSizeFactor = 0.2f;
    sparks.startRotation = {0, 90};
    sparks.angularVelocity = {-120, 120};
    sparks.startColor = Color::Hex(0xFFF8D0);
    sparks.endColor = Color::Hex(0xFF9A00, 0);
    sparks.emissionRate = 70;
    sparks.burstCount = 8;
    sparks.spread = 360;
    sparks.shapeRadius = 0.25f;
    sparks.gravity = 1.5f;
  };
}

}  // namespace camins
