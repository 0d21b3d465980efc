// A quiz point marker as the traveller knows it: its ID, its waypoint on the same object and the
// point where the traveller stands there. The marker's quiz, state and look build on this.
#pragma once

#include "navigation/NodeComponent.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Vector3.h"
#include "platform/WeakRef.h"

namespace camins {

class QuizPointUI : public Component {
 public:
  // Set by the scene: the quiz point ID, 0 to 21; a negative value takes it from the object's name.
  int id = -1;
  // The waypoint on the same object; taken at creation.
  WeakRef<NodeComponent> node;
  // Set by the scene: where the traveller stands at this quiz point.
  WeakRef<GameObject> playerPositionTrasform;

  // Creation: finds the waypoint and, when the scene gave none, the ID.
  void Awake() override;

  // The world position of the standing point; the marker's own when the scene set none.
  Vector3 PlayerPosition() const;
};

}  // namespace camins
