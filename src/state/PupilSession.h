// On a tablet that has joined a class: which pupil is playing, with their progress and settings in
// their own folder (<data>/pupils/<id>/data.sav), and the progress that goes to the classroom
// server after every save, queued in that folder and sent in the background so the pupil never
// waits. It lives on the game master's object. A device that joined no class never uses it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/files/PosixFileWriter.h"
#include "engine/routines/Routine.h"
#include "state/ClassLink.h"
#include "state/QuizResult.h"
#include "state/RecordMerge.h"

namespace camins {

class GameMaster;

class PupilSession : public Component {
 public:
  static PupilSession* Of(GameMaster* master);

  // Waits of the sender, in seconds of game time.
  float idleWait = 2;
  float firstRetry = 2;
  float longestRetry = 60;
  // A class code to join as the game starts (the command line, or the web build's address).
  std::string joinAtStart;

  void Awake() override;
  void Start() override;

  bool Joined() const { return link_.has_value(); }
  const std::optional<ClassLink>& Link() const { return link_; }
  const std::optional<ClassPupil>& Pupil() const { return pupil_; }
  // Joins the class of `code` (kept in the data folder); false when it is not a code.
  bool Join(const std::string& code);
  // Back to the device's own data.sav, as before joining.
  void Leave();
  // Keeps the class list the server sent, for the next start without a server.
  void TakePupilList(const std::string& json);
  // The address of a tablet route of the class, e.g. ClassUrl("pupils").
  std::string ClassUrl(const std::string& rest) const;

  // The pupil tapped their avatar: the previous pupil's progress is saved, this one's folder is
  // loaded and merged with `fromServer`, their latest record on the server, when it came.
  void ChoosePupil(const ClassPupil& pupil, const std::optional<StampedRecord>& fromServer);
  // The chooser shows again; the pupil's progress is saved first.
  void ForgetPupil();

  // ---- Called by the quiz screen, the menu and the game master.
  void AddResult(QuizResult result);
  void NoteReset(std::int32_t module);
  void OnSaved();

  // Sends every pupil's queued progress, forever, one post at a time.
  Routine Sending();

 private:
  GameMaster* Master();
  std::string DataFolder() const;
  // Pupil folders with something queued, the playing pupil's first.
  std::vector<std::int64_t> PupilsWithProgress() const;

  std::optional<ClassLink> link_;
  std::optional<ClassPupil> pupil_;
  std::vector<QuizResult> results_;
  std::vector<std::int32_t> resets_;
  PosixFileWriter writer_;
  bool saved_ = false;  // a save since the sender last looked
  bool started_ = false;
  RoutineId sender_;
};

}  // namespace camins
