// Trail colours are those of a dirt track on a sunny map; the tip throws warm sparks that stay
// behind as the line grows, so the eye follows the new path.
#include "navigation/PathLook.h"

#include "navigation/MapDrawOrder.h"
#include "navigation/PathTrail.h"
#include "platform/ParticleSystem.h"
#include "platform/Style.h"

namespace camins {

Prefab PathLook::AvaibleLine() {
  return [](GameObject& line) {
    auto& trail = line.AddComponent<PathTrail>();
    trail.sortingOrder = MapDrawOrder::paths;
    trail.useWorldSpace = true;

    GameObject& tip = GameObject::Create(kTipName, &line);
    auto& sparks = tip.AddComponent<ParticleSystem>();
    sparks.sortingOrder = MapDrawOrder::pathTips;
    sparks.duration = 1;
    sparks.loop = true;
    sparks.worldSpace = true;
    sparks.startLifetime = {0.45f, 0.9f};
    sparks.startSpeed = {0.6f, 2.2f};
    sparks.startSize = {0.22f, 0.48f};
    sparks.endSizeFactor = 0.15f;
    sparks.startColor = Color::Hex(0xFFE08A);
    sparks.endColor = Color(Style::accent.r, Style::accent.g, Style::accent.b, 0);
    sparks.emissionRate = 45;
    sparks.burstCount = 8;
    sparks.spread = 360;
    sparks.shapeRadius = 0.25f;
    sparks.gravity = 1.5f;
  };
}

}  // namespace camins
