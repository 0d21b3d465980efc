// Creation of a marker: an ID left negative by the scene comes from the name ("QuizPointUI (7)"
// is 6); a name without a number there is a scene fault, logged once.
#include "navigation/QuizPointUI.h"

#include "navigation/QuizPointId.h"
#include "platform/Log.h"

namespace camins {

void QuizPointUI::Awake() {
  if (NodeComponent* own = gameObject().GetComponent<NodeComponent>())
    node = own->WeakAs<NodeComponent>();
  if (id >= 0) return;
  if (auto fromName = QuizPointIdFromName(gameObject().name()))
    id = *fromName;
  else
    Log::Error("quiz point marker \"" + gameObject().name() +
               "\" has no ID and no number in its name");
}

Vector3 QuizPointUI::PlayerPosition() const {
  if (GameObject* standing = playerPositionTrasform.Get()) return standing->transform().position();
  return transform().position();
}

}  // namespace camins
