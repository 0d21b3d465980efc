// The traveller's speech bubble on a quiz point: one button in the subject's colour that offers
// that point's quiz by name and starts it. It lies below the traveller's object and answers the
// messages "SetAccesButton" (with the marker) and "Hide" that the traveller sends.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/text/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "navigation/QuizPointUI.h"

namespace camins {

class GameMaster;
class MapController;

class AccesPanel : public Component {
 public:
  // ---- Set by the scene.
  WeakRef<RectTransform> bafarada;  // the bubble, shown and hidden as a whole
  WeakRef<Button> accesButton;
  WeakRef<Text> text;  // the button's label
  // ---- Start and run time.
  WeakRef<GameMaster> master;
  WeakRef<MapController> mapController;
  WeakRef<QuizPointUI> currentPoint;

  AccesPanel();
  void Start() override;

  void SetAccesButton(QuizPointUI* point);
  void Hide();
  // The play button: one press starts the offered quiz.
  void PlayQuizPoint();

  // "Prova \nd'Anglès", "Prova \nde Mates": elided before a capital vowel of the list.
  static std::string Label(const std::string& subjectName);

 private:
  // Slides the bubble's panel sideways, or hangs the bubble below, off any other marker.
  void KeepClearOfMarkers(const QuizPointUI& here);
  // The bubble above the traveller or below its point, its panel shifted sideways by `shift`.
  void Arrange(bool below, float shift);

  bool homeKnown_ = false;
  Vector3 home_;  // the bubble's place above the traveller, as the scene put it
};

}  // namespace camins
