// The bubble's colour is the subject's letter colour; its label elides "de" before the capital
// vowels that Catalan elides before (the list is compared exactly, accents included).
#include "map/AccesPanel.h"

#include "engine/cameras/Camera.h"
#include "engine/core/Objects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "map/MapController.h"
#include "presentation/Recolor.h"
#include "state/GameMaster.h"

namespace camins {

AccesPanel::AccesPanel() {
  RegisterMethod<QuizPointUI*>("SetAccesButton", [this](QuizPointUI* p) { SetAccesButton(p); });
  RegisterMethod("Hide", [this] { Hide(); });
}

void AccesPanel::Start() {
  if (GameMaster* gm = GameMaster::instance()) master = gm->WeakAs<GameMaster>();
  if (MapController* c = FindObjectOfType<MapController>(true))
    mapController = c->WeakAs<MapController>();
  if (Canvas* own = gameObject().GetComponent<Canvas>()) own->SetWorldCamera(Camera::main());
}

std::string AccesPanel::Label(const std::string& subjectName) {
  // The ten capitals, each a whole UTF-8 character.
  static const char* const kElided[] = {"A", "À", "E", "È", "É", "Í", "O", "Ò", "Ó", "Ú"};
  for (const char* v : kElided)
    if (subjectName.rfind(v, 0) == 0) return "Prova \nd'" + subjectName;
  return "Prova \nde " + subjectName;
}

void AccesPanel::SetAccesButton(QuizPointUI* point) {
  if (!point) return;
  if (RectTransform* bubble = bafarada.Get()) bubble->gameObject().SetActive(true);
  Button* button = accesButton.Get();
  if (button) button->interactable = true;
  currentPoint = point->WeakAs<QuizPointUI>();

  if (!master) Start();
  GameMaster* gm = master.Get();
  Color c = Color::White();
  if (gm && gm->recolor) c = gm->recolor->GetColor(point->quiz.theme, 0);
  if (button)
    if (Image* own = button->gameObject().GetComponent<Image>()) own->color = c;
  if (Text* label = text.Get()) label->text = Label(point->quiz.subjectName);
  if (button)
    if (Graphic* tinted = button->targetGraphic.Get()) tinted->color = c;
}

void AccesPanel::Hide() {
  if (RectTransform* bubble = bafarada.Get()) bubble->gameObject().SetActive(false);
}

void AccesPanel::PlayQuizPoint() {
  if (Button* button = accesButton.Get()) button->interactable = false;
  Hide();
  MapController* c = mapController.Get();
  QuizPointUI* point = currentPoint.Get();
  if (c && point) c->StartCoroutine(c->LoadQuiz(point->WeakAs<QuizPointUI>()));
}

}  // namespace camins
