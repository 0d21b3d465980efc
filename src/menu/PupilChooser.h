// "Qui ets?": on a class's tablet, the class's avatars and names, large, one tap for your own.
// The list comes from the classroom server (the last one kept on the tablet when it is down); a
// tap fetches that pupil's latest record first, for a few seconds at most, then the game goes on
// with their own progress. Also the main menu's "change pupil" control and its greeting.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/WeakRef.h"
#include "engine/routines/Routine.h"
#include "engine/text/Text.h"
#include "state/ClassLink.h"

namespace camins {

class PupilSession;

class PupilChooser : public Component {
 public:
  // ---- Set by the scene, in this order.
  WeakRef<GameObject> panel;              // the whole screen, over the menu
  WeakRef<GameObject> avatarList;         // holds one button per pupil, in list order
  Prefab avatarTemplate;                  // one pupil's button: children "Avatar" (image), "Name"
  WeakRef<Text> statusText;               // "Un moment…", or what went wrong, for a grown-up
  WeakRef<GameObject> changePupilButton;  // on the main menu, shown on a class's tablet
  WeakRef<Text> greeting;                 // "Hola, Anna!" on the main menu
  float recordWait = 5;                   // seconds a tap waits for the server's record at most

  void Start() override;

  // ---- Called by the scene's controls.
  void Open();
  void ChangePupil();
  void Choose(std::size_t index);

  // ---- Routines.
  Routine LoadingList();
  Routine Choosing(ClassPupil pupil);

 private:
  PupilSession* Session() const;
  void ShowPupils();
  void ShowChosen();
  void SetStatus(const std::string& text);

  bool choosing_ = false;
};

}  // namespace camins
