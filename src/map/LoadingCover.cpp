#include "map/LoadingCover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"

namespace camins {

void LoadingCover::Update() {
  if (load && !load->isDone) return;
  gameObject().SetActive(false);  // not drawn over the scene's first frame
  Destroy(gameObject());
}

}  // namespace camins
