/*
 * Decides who is playing on a class's tablet and keeps the menu's greeting in step with that
 * choice. Open shows the pupils already held and starts LoadingList to refresh them; a tap goes
 * through Choose to Choosing, which waits for the pupil's record, hands it to the session and
 * closes the panel. The two routines share choosing_: while it is set, further taps are ignored
 * and a late list answer is dropped. Both look the session up again after waiting.
 */
#include "menu/PupilChooser.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/drawing/Pictures.h"
#include "engine/http/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "state/GameMaster.h"
#include "state/ProgressJson.h"
#include "state/PupilAvatars.h"
#include "state/PupilSession.h"

namespace camins {

namespace {
const char kWait[] = "Un moment…";
const char kNoClass[] = "No es troba la classe. Demana ajuda al mestre.";
const char kNoPupils[] = "Aquesta classe encara no té alumnes.";
}  // namespace

// Looked up on each call and possibly null, so every caller tests the result before using it.
PupilSession* PupilChooser::Session() const {
  return PupilSession::Of(GameMaster::instance());
}

// Three outcomes: a tablet in no class gets neither panel, greeting nor change control; a pupil
// chosen earlier is greeted straight away; otherwise the chooser opens.
void PupilChooser::Start() {
  PupilSession* session = Session();
  const bool joined = session && session->Joined();
  if (GameObject* b = changePupilButton.Get()) b->SetActive(joined);
  if (!joined) {
    if (GameObject* p = panel.Get()) p->SetActive(false);
    if (Text* g = greeting.Get()) g->text.clear();
    return;
  }
  if (session->Pupil()) {
    if (GameObject* p = panel.Get()) p->SetActive(false);
    ShowChosen();
  } else {
    Open();
  }
}

void PupilChooser::Open() {
  if (GameObject* p = panel.Get()) p->SetActive(true);
  choosing_ = false;
  SetStatus(kWait);
  // Drawn before the request starts, so a list kept from earlier can be tapped while the server is
  // still answering.
  ShowPupils();
  StartCoroutine(LoadingList());
}

void PupilChooser::ChangePupil() {
  if (PupilSession* session = Session()) session->ForgetPupil();
  if (Text* g = greeting.Get()) g->text.clear();
  Open();
}

void PupilChooser::Choose(std::size_t index) {
  PupilSession* session = Session();
  if (!session || !session->Link() || choosing_) return;
  const auto& pupils = session->Link()->pupils;
  // The index comes from a button, so it is checked against the list as it stands now.
  if (index >= pupils.size()) return;
  StartCoroutine(Choosing(pupils[index]));
}

Routine PupilChooser::LoadingList() {
  PupilSession* session = Session();
  if (!session) co_return;
  HttpRequest request = Engine::Current().http().Get(session->ClassUrl("pupils"));
  co_await WaitUntil([&request] { return request.IsDone(); });
  // A tap during the wait has started Choosing, which now owns the status line; new buttons or
  // another message would cut across it.
  if (choosing_) co_return;
  session = Session();
  if (!session) co_return;
  if (request.Failed()) {
    Log::Error("The class list cannot be fetched: " + request.Error() + "; the kept one is shown");
    // With a kept list the pupils can still choose, so the status is cleared; the message appears
    // only when there is nobody to tap.
    const bool none = !session->Link() || session->Link()->pupils.empty();
    SetStatus(none ? kNoClass : "");
    co_return;
  }
  session->TakePupilList(request.Text());
  ShowPupils();
  SetStatus(session->Link() && session->Link()->pupils.empty() ? kNoPupils : "");
}

// The pupil is taken by value, so the routine holds its own copy across its waits even if the
// session's list is replaced.
Routine PupilChooser::Choosing(ClassPupil pupil) {
  choosing_ = true;
  SetStatus(kWait);
  PupilSession* session = Session();
  if (!session) co_return;
  HttpRequest request = Engine::Current().http().Get(
      session->ClassUrl("pupils/" + std::to_string(pupil.id) + "/record"));
  // The pupil waits a few seconds at most: without the server, this tablet's copy is played.
  float waited = 0;
  // Time is counted in nominal steps, not measured: a recordWait of 5 gives about 50 rounds of 0.1
  // s.
  while (!request.IsDone() && waited < recordWait) {
    co_await Seconds(0.1f);
    waited += 0.1f;
  }
  // Stays empty after a timeout, a failed request or an unreadable answer; ChoosePupil is still
  // called in each case.
  std::optional<StampedRecord> fromServer;
  if (!request.IsDone()) {
    request.Cancel();
    Log::Error("The record of pupil " + std::to_string(pupil.id) +
               " did not come in time; this tablet's copy is played");
  } else if (request.Failed()) {
    Log::Error("The record of pupil " + std::to_string(pupil.id) +
               " cannot be fetched: " + request.Error() + "; this tablet's copy is played");
  } else {
    try {
      nlohmann::json root = nlohmann::json::parse(request.Text());
      // A missing or null "record" is no error: nothing is logged and fromServer stays empty.
      if (root.contains("record") && !root["record"].is_null())
        fromServer = ProgressJson::RecordFromJson(root["record"].dump());
    } catch (const std::exception& e) {
      Log::Error(std::string("The pupil's record from the server cannot be read: ") + e.what());
    }
  }
  session = Session();
  if (!session) co_return;
  // Must come before ShowChosen, which reads the name back from the session.
  session->ChoosePupil(pupil, fromServer);
  choosing_ = false;
  SetStatus("");
  if (GameObject* p = panel.Get()) p->SetActive(false);
  ShowChosen();
}

namespace {

// The list as tall as its rows (at least its view, where a short class stands as before) and
// scrolled to its top, so that a class longer than the view scrolls to its last pupil.
void FitListToRows(GameObject& list) {
  auto* grid = list.GetComponent<GridLayoutGroup>();
  auto* rect = list.GetComponent<RectTransform>();
  auto* view = list.parent() ? list.parent()->GetComponent<RectTransform>() : nullptr;
  if (!grid || !rect || !view) return;
  const int rows = grid->rows();
  // Gaps lie only between rows: 3 rows of 100 with spacing 10 need 3 * 100 + 2 * 10 = 320. No rows
  // give 0, and the view's height is used below.
  const float height =
      float(rows) * grid->cellSize.y + float(std::max(0, rows - 1)) * grid->spacing.y;
  rect->SetSizeDelta({rect->sizeDelta().x, std::max(view->rect().height, height)});
  rect->SetAnchoredPosition({rect->anchoredPosition().x, 0});
}

}  // namespace

// Rebuilds all the buttons from the session's list. The clearing loop tests childCount, so each
// child has to be gone at once for it to end.
void PupilChooser::ShowPupils() {
  GameObject* list = avatarList.Get();
  PupilSession* session = Session();
  if (!list || !avatarTemplate || !session || !session->Link()) return;
  while (list->childCount() > 0) DestroyImmediate(*list->GetChild(list->childCount() - 1));
  const auto& pupils = session->Link()->pupils;
  for (std::size_t i = 0; i < pupils.size(); ++i) {
    GameObject& item = Instantiate(avatarTemplate, list, "PupilButton_" + std::to_string(i));
    if (GameObject* a = item.Find("Avatar"))
      if (Image* img = a->GetComponent<Image>())
        img->sprite = Pictures::Load(std::string("pictures/avatars/") +
                                     PupilAvatars::kNames[pupils[i].avatar] + ".png");
    if (Text* name = item.GetComponentInChildren<Text>()) name->text = pupils[i].name;
    if (Button* b = item.GetComponent<Button>()) {
      PupilChooser* self = this;
      // The index is captured by value, so each button keeps its own position in the list it was
      // built from.
      b->onClick.AddListener([self, i] { self->Choose(i); });
    }
  }
  FitListToRows(*list);
}

void PupilChooser::ShowChosen() {
  PupilSession* session = Session();
  if (Text* g = greeting.Get())
    g->text = session && session->Pupil() ? "Hola, " + session->Pupil()->name + "!" : "";
}

void PupilChooser::SetStatus(const std::string& text) {
  if (Text* s = statusText.Get()) s->text = text;
}

}  // namespace camins
