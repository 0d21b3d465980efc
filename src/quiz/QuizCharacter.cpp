/*
 * Builds the quiz character from a template and keeps it swaying. Start stores the resting height,
 * and Update then derives both the bob and the lean from one phase, which keeps them in step.
 */
#include "quiz/QuizCharacter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/drawing/Pictures.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace camins {

namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

Prefab QuizCharacterTemplate(const std::string& picturePath) {
  return [picturePath](GameObject& o) {
    // Stands on the container's bottom edge, as large as the container allows.
    RectTransform::Of(o).Stretch().SetPivot({0.5f, 0});
    Image& img = o.AddComponent<Image>();
    img.sprite = Pictures::Load(picturePath);
    img.preserveAspect = true;
    img.raycastTarget = false;
    o.AddComponent<CharacterSway>();
  };
}

void CharacterSway::Start() {
  baseY_ = RectTransform::Of(gameObject()).anchoredPosition().y;
}

void CharacterSway::Update() {
  // Wrapping at 1 keeps the phase small, so it loses no float precision in a long session.
  phase_ = std::fmod(phase_ + Time::deltaTime() / period, 1.f);
  float s = std::sin(phase_ * kTwoPi);
  RectTransform& rt = RectTransform::Of(gameObject());
  Vector2 p = rt.anchoredPosition();
  // s runs from -1 to 1, so the lift runs from 0 to bobHeight and never goes below the resting
  // height.
  rt.SetAnchoredPosition({p.x, baseY_ + bobHeight * 0.5f * (1 + s)});
  transform().SetLocalEulerAngles({0, 0, leanDegrees * std::cos(phase_ * kTwoPi)});
}

}  // namespace camins
