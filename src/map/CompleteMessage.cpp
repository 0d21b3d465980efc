// Each message hides and shows the traveller on its own, so two open messages both work.
#include "map/CompleteMessage.h"

#include "engine/core/Objects.h"
#include "navigation/PlayerController.h"

namespace camins {

void CompleteMessage::Awake() {
  Camera* own = gameObject().GetComponent<Camera>();
  if (own) camTarget = own->WeakAs<Camera>();
  Camera* main = Camera::main();
  if (own && main && own != main) {
    own->transform().SetPosition(main->transform().position());
    main->AddToStack(*own);
  }
  if (PlayerController* traveller = FindObjectOfType<PlayerController>(true)) {
    playerParent = traveller->gameObject().Weak();
    traveller->gameObject().SetActive(false);
  }
}

void CompleteMessage::Close() {
  if (GameObject* traveller = playerParent.Get()) traveller->SetActive(true);
  if (Camera* own = camTarget.Get())
    if (Camera* main = Camera::main()) main->RemoveFromStack(*own);
  Destroy(gameObject());
}

}  // namespace camins
