// A completion message over the map (every quiz point passed, or every one perfect): while it is
// open its own camera draws over the map and the traveller is hidden; closing restores both.
#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"

namespace camins {

class CompleteMessage : public Component {
 public:
  WeakRef<GameObject> playerParent;  // the traveller's object, hidden while the message is open
  WeakRef<Camera> camTarget;         // the camera on the message's own object

  // Creation: joins the main camera's overlay cameras and hides the traveller.
  void Awake() override;
  // The close button.
  void Close();
};

}  // namespace camins
