// The tweens of a transform that game code asks for by what they move.
#pragma once

#include "engine/animation/Ease.h"
#include "engine/animation/TweenManager.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace camins {

class Transform;

enum class Axis { X, Y, Z };

TweenId TweenMove(Transform& t, Vector3 to, float duration, Ease ease = Ease::Default);
TweenId TweenLocalMove(Transform& t, Vector3 to, float duration, Ease ease = Ease::Default);
TweenId TweenLocalMoveAxis(Transform& t, Axis axis, float to, float duration,
                           Ease ease = Ease::Default);
// Turns to the world rotation of these Euler angles by the shorter way about each axis.
TweenId TweenRotate(Transform& t, Vector3 toEuler, float duration, Ease ease = Ease::Default);
TweenId TweenScale(Transform& t, Vector3 to, float duration, Ease ease = Ease::Default);
// A colour held elsewhere (a widget's), read at the start and written at every step.
TweenId TweenColor(const Lifetime& target, std::function<Color()> get,
                   std::function<void(Color)> set, Color to, float duration,
                   Ease ease = Ease::Default);

// The signed angle from `from` to `to` the shorter way round, in (-180, 180].
float DeltaAngle(float from, float to);

}  // namespace camins
