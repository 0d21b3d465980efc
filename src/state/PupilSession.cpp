/*
 * Links the tablet to a class, switches progress between its pupils and gets their results to the
 * classroom server. Awake loads the stored link and Start begins the sending loop. ChoosePupil
 * points the game master at the pupil's own file and merges in the server's record. Results and
 * resets gather in memory until OnSaved moves them to that pupil's outbox on disk. Sending works
 * from the outboxes alone, so it also delivers for pupils who are not playing now; saved_ cuts its
 * idle wait short.
 */
#include "state/PupilSession.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/files/Files.h"
#include "engine/http/HttpClient.h"
#include "state/GameMaster.h"
#include "state/ProgressJson.h"
#include "state/ProgressOutbox.h"
#include "state/Settings.h"

namespace camins {

namespace fs = std::filesystem;

namespace {

// The same name is used in the data folder, for play without a class, and in each pupil's folder.
const char kSaveName[] = "data.sav";
// Below the 500 results ProgressJson accepts in one post. A queue of 450 goes out as 200, 200 and
// 50.
constexpr std::size_t kResultsPerPost = 200;

std::int64_t Now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// When the file was last written, in seconds since 1970; 0 for none.
std::int64_t WrittenAt(const std::string& path) {
  std::error_code ec;
  auto t = fs::last_write_time(path, ec);
  if (ec) return 0;
  // The file clock's distance from now, taken off the wall clock's now.
  auto age = fs::file_time_type::clock::now() - t;
  // The file clock need not count from 1970, so just the age is taken from it: a file written 90
  // seconds ago, at wall time 1000, gives 910.
  return Now() - std::chrono::duration_cast<std::chrono::seconds>(age).count();
}

}  // namespace

// Works because the session sits on the same game object as the game master. A null master gives
// null.
PupilSession* PupilSession::Of(GameMaster* master) {
  return master ? master->gameObject().GetComponent<PupilSession>() : nullptr;
}

GameMaster* PupilSession::Master() {
  return gameObject().GetComponent<GameMaster>();
}

std::string PupilSession::DataFolder() const {
  return Resources::PersistentDataPath();
}

void PupilSession::Awake() {
  link_ = ClassLink::Load(DataFolder());
  // Runs after the stored link is loaded, so Join can tell that the tablet is already in this
  // class and change nothing.
  if (!joinAtStart.empty() && !Join(joinAtStart))
    Log::Error("'" + joinAtStart + "' is not a class code; no class is joined");
}

void PupilSession::Start() {
  // Until this is set, Join stores the link without starting the loop; that is left to the line
  // below, so a Join from Awake does not start it twice.
  started_ = true;
  // A device that joined no class runs nothing of this.
  if (link_) sender_ = StartCoroutine(Sending());
}

bool PupilSession::Join(const std::string& code) {
  // Normalized before the comparison, so another spelling of the present code is not taken for a
  // new class.
  std::string normal = ClassLink::NormalizeCode(code);
  if (normal.empty()) return false;
  // Returns before ForgetPupil, so joining the same class again does not interrupt the pupil who
  // is playing.
  if (link_ && link_->code == normal) return true;
  ForgetPupil();
  ClassLink link;
  link.code = normal;
  // Saved before link_ is replaced: if the write fails, the former link stays in force.
  if (!link.Save(DataFolder())) return false;
  link_ = std::move(link);
  Engine::Current().application().NotifyDataSaved();
  Log::Info("Joined the class " + normal);
  // After a Leave the old loop is still running, idle without a link, and picks up the new one; a
  // second loop would send the same queues again.
  if (started_ && !sender_) sender_ = StartCoroutine(Sending());
  return true;
}

void PupilSession::Leave() {
  // Must come before the file switch, so that the pupil's last progress is saved to the pupil's
  // own file.
  ForgetPupil();
  ClassLink::Forget(DataFolder());
  link_.reset();
  if (GameMaster* gm = Master()) gm->SwitchProgressFile(Files::Combine(DataFolder(), kSaveName));
  Engine::Current().application().NotifyDataSaved();
}

void PupilSession::TakePupilList(const std::string& json) {
  if (!link_) return;
  // Worked on as a copy, so a list that cannot be read leaves the present link untouched.
  ClassLink updated = *link_;
  if (!updated.TakePupilList(json)) {
    Log::Error("The class list from the server cannot be read");
    return;
  }
  // An unchanged list costs no write and no notification.
  if (updated == *link_) return;
  link_ = std::move(updated);
  if (link_->Save(DataFolder())) Engine::Current().application().NotifyDataSaved();
}

std::string PupilSession::ClassUrl(const std::string& rest) const {
  const GameMaster* gm = gameObject().GetComponent<GameMaster>();
  std::string base = gm ? gm->contentBaseUrl : std::string();
  // A slash is added where the base lacks one; with `progress` as the rest, the address ends in
  // classes/, the code and /progress.
  if (!base.empty() && base.back() != '/') base += '/';
  return base + "classes/" + (link_ ? link_->code : std::string()) + "/" + rest;
}

void PupilSession::ChoosePupil(const ClassPupil& pupil,
                               const std::optional<StampedRecord>& fromServer) {
  GameMaster* gm = Master();
  if (!gm) return;
  // The former pupil is saved while pupil_ and the progress file are still theirs; both change
  // below.
  ForgetPupil();
  pupil_ = pupil;
  const std::string folder = ClassLink::PupilFolder(DataFolder(), pupil.id);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string path = Files::Combine(folder, kSaveName);
  // A pupil new to this tablet starts with the settings' defaults, not the last pupil's.
  if (gm->settings && !Files::Exists(path)) {
    // A default-constructed Settings supplies the values, so the defaults are not repeated here.
    const Settings defaults;
    gm->settings->timeLimit = defaults.timeLimit;
    gm->settings->soundON = defaults.soundON;
    gm->settings->repeatSound = defaults.repeatSound;
    gm->settings->tutorialsEnd = defaults.tutorialsEnd;
  }
  gm->SwitchProgressFile(path);
  Log::Info("Pupil " + std::to_string(pupil.id) + " plays on this tablet");
  // Without a record from the server there is nothing to merge.
  if (!fromServer) return;

  // What this tablet has and what the server has, made one; resets still queued here win.
  StampedRecord server = *fromServer;
  ProgressOutbox outbox(folder, pupil.id, writer_);
  // The server still holds the old scores of a module that was reset offline. Clearing them in its
  // copy keeps the merge from bringing them back: a best of 8 on the server would otherwise beat
  // the fresh 0.
  for (std::int32_t m : outbox.Pending().resets)
    RecordMerge::ForgetModule(server.data, m, gm->mQuizPoints);
  // The time the file was written serves as savedAt, since the stored record carries no time; 0
  // stands for a pupil without a file.
  StampedRecord local{PlayerDataForSerialization(gm->dataOfFile),
                      Files::Exists(path) ? WrittenAt(path) : 0};
  StampedRecord merged = RecordMerge::Merge(local, server);
  PlayerDataForSerialization& d = merged.data;
  const auto modules = static_cast<std::size_t>(gm->modulosCount);
  if (!d.playerPoint || !d.haveProgress || !d.nCorrectAnswers) return;
  // Fits the record to this game's catalogue. With 4 modules and a record of 3, the fourth gets
  // position -1, no progress and zero scores; modules past the catalogue are cut off. Scores lie
  // module after module, so growing the list at its end adds whole rows.
  d.playerPoint->resize(modules, -1);
  d.haveProgress->resize(modules, false);
  d.nCorrectAnswers->resize(modules * static_cast<std::size_t>(gm->mQuizPoints), 0);
  try {
    // UnflattenArray inside set needs modules times quiz points values, which the resize above
    // provides.
    gm->dataOfFile.set(d, gm->modulosCount, gm->mQuizPoints);
  } catch (const std::exception& e) {
    Log::Error(std::string("The pupil's record from the server is not used: ") + e.what());
    return;
  }
  // The record's settings are just a transfer copy; the game's live settings have to be brought in
  // line with the merged ones.
  if (gm->settings) {
    gm->settings->timeLimit = gm->dataOfFile.timeLimit;
    gm->settings->soundON = gm->dataOfFile.soundON;
    gm->settings->repeatSound = gm->dataOfFile.repeatSound;
    gm->settings->tutorialsEnd = gm->dataOfFile.tutorialsEnd;
  }
  gm->Serialize(gm->dataOfFile);
}

void PupilSession::ForgetPupil() {
  if (!pupil_) return;
  // Saved while pupil_ is still set, because OnSaved queues nothing without a pupil.
  if (GameMaster* gm = Master()) gm->SaveProgress();
  pupil_.reset();
}

void PupilSession::AddResult(QuizResult result) {
  if (!pupil_) return;
  // Acknowledge removes results by uid, so it is fixed here once and stays the same however often
  // the result is sent. The 32 lower-case hex digits fit what ProgressJson accepts.
  if (result.uid.empty()) {
    static const char kDigits[] = "0123456789abcdef";
    std::random_device random;
    for (int i = 0; i < 32; ++i) result.uid += kDigits[random() % 16];
  }
  // Zero means the caller gave no time.
  if (result.playedAt == 0) result.playedAt = Now();
  results_.push_back(std::move(result));
}

void PupilSession::NoteReset(std::int32_t module) {
  // Noting a module twice does no harm, as the outbox drops duplicates.
  if (pupil_) resets_.push_back(module);
}

void PupilSession::OnSaved() {
  GameMaster* gm = Master();
  if (!pupil_ || !gm) return;
  ProgressOutbox outbox(ClassLink::PupilFolder(DataFolder(), pupil_->id), pupil_->id, writer_);
  // Takes the whole current record, so one queued record covers earlier saves too.
  StampedRecord record{PlayerDataForSerialization(gm->dataOfFile), Now()};
  // Kept in memory when the queue cannot be written, and tried again at the next save.
  if (outbox.Add(record, results_, resets_)) {
    results_.clear();
    resets_.clear();
    Engine::Current().application().NotifyDataSaved();
  }
  // Set even if the queue could not be written; it just wakes Sending, which looks at what is on
  // disk.
  saved_ = true;
}

std::vector<std::int64_t> PupilSession::PupilsWithProgress() const {
  std::vector<std::int64_t> out;
  // The current pupil comes first and is listed without looking for a file; Sending skips an empty
  // queue.
  if (pupil_) out.push_back(pupil_->id);
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty loop instead of an exception.
  for (const auto& entry : fs::directory_iterator(fs::path(DataFolder()) / "pupils", ec)) {
    const std::string name = entry.path().filename().string();
    // Pupil folders are named by number. At most 15 digits always fit in 64 bits, so std::stoll
    // below cannot overflow.
    if (name.empty() || name.size() > 15 ||
        name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::int64_t id = std::stoll(name);
    if (pupil_ && id == pupil_->id) continue;
    if (Files::Exists((entry.path() / ProgressOutbox::kFileName).string())) out.push_back(id);
  }
  return out;
}

Routine PupilSession::Sending() {
  float retry = firstRetry;
  while (true) {
    bool sentAny = false, failed = false;
    if (link_) {
      // The list is made once per pass, so choosing another pupil during a wait does not disturb
      // the loop.
      for (std::int64_t id : PupilsWithProgress()) {
        ProgressOutbox outbox(ClassLink::PupilFolder(DataFolder(), id), id, writer_);
        ProgressPost post = outbox.Pending();
        if (!post.record && post.results.empty() && post.resets.empty()) continue;
        // A long time offline goes out in posts the server takes; the rest follows at once.
        if (post.results.size() > kResultsPerPost) post.results.resize(kResultsPerPost);
        HttpRequest request = Engine::Current().http().Post(
            ClassUrl("progress"), ProgressJson::ToJson(post), "application/json");
        // The request lives in the coroutine's frame, so the reference in the lambda stays valid
        // across the suspension.
        co_await WaitUntil([&request] { return request.IsDone(); });
        // Separates a refusal of this one post from trouble with the server. A 404 moves on to the
        // next pupil; a 429 or 503 falls through to the branch below.
        if (request.IsHttpError() && request.Status() != 429 && request.Status() < 500) {
          // Refused (the pupil was removed from the class, or the post is not one): kept, and
          // the other pupils' progress goes on.
          Log::Error("Progress of pupil " + std::to_string(id) + " refused by the server (" +
                     request.Error() + "); it stays queued");
          failed = true;
          continue;
        }
        if (request.Failed()) {
          // Kept queued: the next try sends it again, and the server stores a result once.
          Log::Error("Progress of pupil " + std::to_string(id) + " not sent (" + request.Error() +
                     "); it stays queued");
          failed = true;
          // The next pupil's post would probably meet the same trouble, so the rest of the pass
          // waits for the retry.
          break;
        }
        // Gets the post as it was sent, cut to 200 results, so those past the cut stay queued.
        if (outbox.Acknowledge(post)) Engine::Current().application().NotifyDataSaved();
        Log::Info("Progress of pupil " + std::to_string(id) + " sent to the classroom server (" +
                  std::to_string(post.results.size()) + " results)");
        sentAny = true;
      }
    }
    // One failure delays the next pass even if other pupils' posts went through. The wait doubles
    // up to the limit: a first wait of 10 with a longest of 60 gives 10, 20, 40, 60, 60.
    if (failed) {
      co_await Seconds(retry);
      retry = std::min(retry * 2, longestRetry);
      continue;
    }
    retry = firstRetry;
    // Looks again at once, for results past the cut or saved meanwhile. This ends when a pass
    // finds the queues empty.
    if (sentAny) continue;
    // A pass that gets here posted nothing and so did not suspend. A save on the same thread
    // therefore cannot fall between reading the queues and this line and be missed.
    saved_ = false;
    // Waits for the next save, or a while, whichever comes first.
    float waited = 0;
    // Polling in quarter seconds notices a save soon after it happens; idleWait bounds the wait
    // when none comes.
    while (!saved_ && waited < idleWait) {
      co_await Seconds(0.25f);
      waited += 0.25f;
    }
  }
}

}  // namespace camins
