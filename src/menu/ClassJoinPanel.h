// Joining a class on a tablet: the class code typed once on large keys (only the characters a code
// can hold), checked by the game, kept in the data folder. Leaving the class asks for the same code
// again, which a grown-up has and a pupil playing around does not.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/WeakRef.h"
#include "engine/text/Text.h"

namespace camins {

class PupilChooser;

class ClassJoinPanel : public Component {
 public:
  // ---- Set by the scene, in this order.
  WeakRef<GameObject> panel;
  WeakRef<Text> codeText;    // the code typed so far
  WeakRef<Text> statusText;  // which class the tablet is in, or what went wrong
  WeakRef<PupilChooser> chooser;
  WeakRef<GameObject> leaveButton;  // shown on a tablet that has joined a class

  // ---- Called by the scene's controls.
  void Open();
  void Close();
  void Type(char c);
  void Erase();
  // Joins the class of the typed code; "Qui ets?" follows.
  void Join();
  // Leaves the class when the typed code is its own; the tablet plays on its data.sav again.
  void Leave();

 private:
  void Show();
  std::string typed_;
};

}  // namespace camins
