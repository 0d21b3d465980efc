/*
 * Lets a tablet join or leave a class by typing its code. The keys edit typed_, and Show redraws
 * it after each change. Join and Leave both check the normalized code before touching the pupil
 * session; on failure they explain why in the status text and keep the panel open. On success they
 * close the panel and start the pupil chooser again.
 */
#include "menu/ClassJoinPanel.h"

#include "menu/PupilChooser.h"
#include "state/ClassLink.h"
#include "state/GameMaster.h"
#include "state/PupilSession.h"

namespace camins {

namespace {
PupilSession* Session() {
  return PupilSession::Of(GameMaster::instance());
}
}  // namespace

void ClassJoinPanel::Open() {
  // A code left over from an earlier opening must not count towards this one.
  typed_.clear();
  if (GameObject* p = panel.Get()) p->SetActive(true);
  PupilSession* s = Session();
  if (GameObject* b = leaveButton.Get()) b->SetActive(s && s->Joined());
  if (Text* t = statusText.Get()) {
    t->text = s && s->Joined()
                  ? "Aquesta tauleta és de la classe " +
                        (s->Link()->className.empty() ? s->Link()->code : s->Link()->className) +
                        ". Per sortir-ne, escriu-ne el codi."
                  : "Escriu el codi de la classe que et dona el mestre.";
  }
  Show();
}

void ClassJoinPanel::Close() {
  if (GameObject* p = panel.Get()) p->SetActive(false);
}

void ClassJoinPanel::Type(char c) {
  // Further keys are ignored once six characters are in.
  if (typed_.size() < 6) typed_ += c;
  Show();
}

void ClassJoinPanel::Erase() {
  if (!typed_.empty()) typed_.pop_back();
  Show();
}

void ClassJoinPanel::Join() {
  PupilSession* s = Session();
  if (!s) return;
  // An empty result means the typed text is not a valid code.
  if (ClassLink::NormalizeCode(typed_).empty()) {
    if (Text* t = statusText.Get()) t->text = "El codi té sis lletres o xifres.";
    return;
  }
  if (!s->Join(typed_)) {
    if (Text* t = statusText.Get()) t->text = "No s'ha pogut desar el codi.";
    return;
  }
  Close();
  if (PupilChooser* c = chooser.Get()) c->Start();
}

void ClassJoinPanel::Leave() {
  PupilSession* s = Session();
  if (!s || !s->Joined()) return;
  // Only the typed side is normalized; it is compared with the code as the link holds it.
  if (ClassLink::NormalizeCode(typed_) != s->Link()->code) {
    if (Text* t = statusText.Get()) t->text = "Per sortir de la classe, escriu-ne el codi.";
    return;
  }
  s->Leave();
  Close();
  if (PupilChooser* c = chooser.Get()) c->Start();
}

void ClassJoinPanel::Show() {
  if (Text* t = codeText.Get()) {
    // Pads to six places and spaces them out: "AB" shows as "A B _ _ _ _". The padding also means
    // there is always a last space to remove.
    std::string shown = typed_;
    while (shown.size() < 6) shown += '_';
    std::string spaced;
    for (char c : shown) (spaced += c) += ' ';
    spaced.pop_back();
    t->text = spaced;
  }
}

}  // namespace camins
