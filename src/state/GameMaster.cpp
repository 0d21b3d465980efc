/*
 * Keeps the progress record in memory and on disk, and finds each module's quiz content. Awake
 * reads the save file into dataOfFile; play then changes only that record, and SaveProgress writes
 * it out, at the latest on a pause or on quitting. Content is downloaded, split, checked quiz by
 * quiz and then published in the module's jsonData, with the copy of an earlier download and the
 * packaged default as fallbacks. Until it is published, the getters answer from the packaged
 * default. Once savingStopped_ is set it stays set, and SaveProgress leaves the file alone.
 */
#include "state/GameMaster.h"

#include <algorithm>
#include <optional>

#include "engine/base/GameError.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Resources.h"
#include "engine/files/AtomicFile.h"
#include "engine/files/Files.h"
#include "engine/formats/JsonMapper.h"
#include "engine/http/HttpClient.h"
#include "presentation/Recolor.h"
#include "state/ContentJson.h"
#include "state/ContentRules.h"
#include "state/ContentSplitter.h"
#include "state/PupilSession.h"
#include "state/Settings.h"

namespace camins {

namespace {
// The game master's single instance.
WeakRef<GameMaster>& Instance() {
  // A function-local static is built on first use, so the reference is ready however early it is
  // asked for.
  static WeakRef<GameMaster> instance;
  return instance;
}

const char kSaveName[] = "data.sav";
}  // namespace

GameMaster* GameMaster::instance() {
  return Instance().Get();
}

GameMaster::GameMaster() : saveFile_(std::make_unique<SaveFile>()) {}

void GameMaster::Awake() {
  // A second game master removes its own object and returns before it reads the save or registers
  // any hook, so the first one's record stays the one in use.
  if (instance() && instance() != this) {
    Destroy(gameObject());
    return;
  }
  Instance() = WeakAs<GameMaster>();
  DontDestroyOnLoad(gameObject());
  recolor = gameObject().GetComponent<camins::Recolor>();
  if (!settings) settings = gameObject().GetComponent<Settings>();
  progressPath = Files::Combine(Resources::PersistentDataPath(), kSaveName);
  contentCache_.SetFolder(Resources::PersistentDataPath());
  // Replaces whatever the scene set, and must come before StartProgress: the record's size and the
  // test for an empty catalogue both depend on it.
  modulosCount = static_cast<std::int32_t>(allModules.size());
  StartProgress();

  // Quitting saves; so does going to the background, after which a phone may end the app unasked.
  WeakRef<GameMaster> self = WeakAs<GameMaster>();
  // The hooks hold a weak reference rather than this, so one that fires after the game master is
  // gone does nothing.
  Application& app = Engine::Current().application();
  app.OnQuitting([self] {
    if (GameMaster* gm = self.Get()) gm->SaveProgress();
  });
  app.OnPause([self](bool paused) {
    if (GameMaster* gm = self.Get(); gm && paused) gm->SaveProgress();
  });
}

void GameMaster::StartProgress() {
  // Saves cut short by a kill leave their temporary files; nothing else writes those names.
  AtomicFile::RemoveTemporaryFiles(progressPath);
  // Anything in the file's place, a folder or a FIFO too, is read or kept aside like a file.
  const bool present = Files::IsPresent(progressPath);
  if (present && modulosCount == 0) {
    // A missing or broken catalogue: a record of no modules would replace every row on disk.
    CreateNewProgressFile();
    StopSaving("the catalogue holds no modules");
    return;
  }
  if (present) {
    LoadProgress();
  } else {
    CreateNewProgressFile();
  }
}

void GameMaster::StopSaving(const std::string& why) {
  // Only the first reason is logged; later calls find the flag already set.
  if (!savingStopped_) {
    Log::Error("Progress is not saved while the game runs: " + why +
               "; data.sav stays as it is and play goes on");
  }
  savingStopped_ = true;
}

void GameMaster::OnDestroy() {
  // Only the registered instance clears the reference. A duplicate that Awake destroyed must not
  // unregister the running one.
  if (instance() == this) Instance() = nullptr;
}

void GameMaster::CreateNewProgressFile() {
  dataOfFile = PlayerData();
  // The three lists have to exist before FillNewDataOfFile dereferences them. With 3 modules and
  // 22 points, nCorrectAnswers becomes 3 rows of 22.
  dataOfFile.haveProgress = std::vector<bool>(modulosCount);
  dataOfFile.playerPoint = std::vector<std::int32_t>(modulosCount);
  dataOfFile.nCorrectAnswers =
      std::vector<std::vector<std::int32_t>>(modulosCount, std::vector<std::int32_t>(mQuizPoints));
  FillNewDataOfFile();
}

void GameMaster::FillNewDataOfFile() {
  // A fresh module stands at position -1, the same value ReadSaveFile gives to modules added since
  // the file was written; ResetModuleProgress writes 0 instead.
  for (std::int32_t m = 0; m < modulosCount; ++m) {
    (*dataOfFile.haveProgress)[m] = false;
    (*dataOfFile.playerPoint)[m] = -1;
    std::fill((*dataOfFile.nCorrectAnswers)[m].begin(), (*dataOfFile.nCorrectAnswers)[m].end(), 0);
  }
  // Without settings the record keeps the values PlayerData starts with.
  if (!settings) return;
  dataOfFile.timeLimit = settings->timeLimit;
  dataOfFile.soundON = settings->soundON;
  dataOfFile.repeatSound = settings->repeatSound;
  dataOfFile.tutorialsEnd = settings->tutorialsEnd;
}

void GameMaster::LoadProgress() {
  // On failure the file is moved away first and only then is a fresh record made, so the next save
  // finds the name free. If the move fails, saving stops instead. The settings keep their current
  // values, which the fresh record takes over.
  if (!ReadSaveFile()) {
    // A file that cannot be read is kept for a grown-up to look at, and never overwritten.
    if (!KeepAside(".unreadable")) StopSaving("data.sav cannot be read nor moved aside");
    CreateNewProgressFile();
    return;
  }
  // After a good read the record rules and the settings follow it; FillDataOfFile copies the other
  // way before a save.
  if (!settings) return;
  settings->timeLimit = dataOfFile.timeLimit;
  settings->soundON = dataOfFile.soundON;
  settings->repeatSound = dataOfFile.repeatSound;
  settings->tutorialsEnd = dataOfFile.tutorialsEnd;
}

void GameMaster::FillDataOfFile() {
  if (!settings) return;
  dataOfFile.timeLimit = settings->timeLimit;
  dataOfFile.soundON = settings->soundON;
  dataOfFile.repeatSound = settings->repeatSound;
  dataOfFile.tutorialsEnd = settings->tutorialsEnd;
}

void GameMaster::SaveProgress() {
  // Done even when saving has stopped, so the record in memory still matches the settings.
  FillDataOfFile();
  // Returning here also skips OnSaved, so the pupil's session is told nothing about a save that
  // was not attempted.
  if (savingStopped_) return;
  Serialize(dataOfFile);
  // On a class's tablet the pupil's progress is queued for the teacher too.
  if (PupilSession* session = PupilSession::Of(this)) session->OnSaved();
}

void GameMaster::SwitchProgressFile(const std::string& path) {
  // Set before the branch because LoadProgress reads from progressPath. The record in memory is
  // replaced either way, so a caller who wants to keep unsaved progress must call SaveProgress
  // before switching.
  progressPath = path;
  if (Files::Exists(progressPath)) {
    LoadProgress();
  } else {
    CreateNewProgressFile();
  }
}

// Changes the record in memory only; the file follows at the next save. The index must be below
// modulosCount, as nothing here checks it.
void GameMaster::ResetModuleProgress(std::int32_t moduloIndex) {
  (*dataOfFile.haveProgress)[moduloIndex] = false;
  (*dataOfFile.playerPoint)[moduloIndex] = 0;
  auto& row = (*dataOfFile.nCorrectAnswers)[moduloIndex];
  std::fill(row.begin(), row.end(), 0);
  if (PupilSession* session = PupilSession::Of(this)) session->NoteReset(moduloIndex);
}

void GameMaster::ResetProgress() {
  // Goes back to data.sav in the persistent folder, so after a SwitchProgressFile it is that file,
  // not the one switched to, that is deleted.
  progressPath = Files::Combine(Resources::PersistentDataPath(), kSaveName);
  if (Files::Exists(progressPath)) {
    Files::Delete(progressPath);
    Engine::Current().application().NotifyDataSaved();
    Log::Info("Proresso borrado");
  } else {
    Log::Info("No hay progresso que borrar");
  }
}

std::int32_t GameMaster::GetQuizScore(std::int32_t modulo, std::int32_t quizPoint) const {
  // Neither index is checked: modulo must be below modulosCount and quizPoint below mQuizPoints.
  return (*dataOfFile.nCorrectAnswers)[modulo][quizPoint];
}

std::int32_t GameMaster::GetPlayerPosition(std::int32_t modulo) const {
  return (*dataOfFile.playerPoint)[modulo];
}

bool GameMaster::GetProgress(std::int32_t modulo) const {
  return (*dataOfFile.haveProgress)[modulo];
}

void GameMaster::SetPointScore(std::int32_t modulo, std::int32_t point,
                               std::int32_t correctAnswers) {
  std::int32_t& best = (*dataOfFile.nCorrectAnswers)[modulo][point];
  // Keeps the best result: with 5 stored, a 3 changes nothing and a 7 replaces it. The module
  // counts as begun in either case.
  if (correctAnswers > best) best = correctAnswers;
  (*dataOfFile.haveProgress)[modulo] = true;
}

void GameMaster::SetPlayerPosition(std::int32_t modulo, std::int32_t newPos) {
  (*dataOfFile.playerPoint)[modulo] = newPos;
  (*dataOfFile.haveProgress)[modulo] = true;
}

const std::string& GameMaster::GetQuizBackground(std::int32_t modulo) const {
  return allModules.at(modulo).background;
}

const std::string& GameMaster::GetQuizCharacter(std::int32_t modulo) const {
  return allModules.at(modulo).character;
}

std::int32_t GameMaster::GetSubjectIndex(const std::string& subject) const {
  auto it = std::find(subjectsNames.begin(), subjectsNames.end(), subject);
  // Gives -1 for a name not in the list; the comparison is exact, including case.
  return it == subjectsNames.end() ? -1 : static_cast<std::int32_t>(it - subjectsNames.begin());
}

Color GameMaster::GetColorLetter(const std::string& subject) const {
  // An unknown subject is passed on as -1. The pointer is not tested, so the game object must
  // carry a Recolor component.
  return recolor->GetLeterColor(GetSubjectIndex(subject));
}

void GameMaster::Recolor(std::int32_t subject) {
  recolor->SetSubject(subject);
}

void GameMaster::Serialize(const PlayerData& data) {
  // The application is notified only after a write that succeeded.
  if (saveFile_->Serialize(progressPath, data)) Engine::Current().application().NotifyDataSaved();
}

void GameMaster::DeserealizeDATA() {
  ReadSaveFile();
}

// Reads the file at progressPath and fits its record to the current catalogue. dataOfFile is
// assigned as the callback's last step, so a record refused before that leaves it untouched.
bool GameMaster::ReadSaveFile() {
  const std::int32_t modules = modulosCount, points = mQuizPoints;
  bool shrinking = false;
  bool ok = saveFile_->DeserealizeDATA(progressPath, [&](const PlayerDataForSerialization& read) {
    PlayerDataForSerialization stored = read;
    // A file written for another number of modules keeps the rows both have; new modules start
    // fresh. Only a file that is whole for its own module count is adapted.
    std::size_t fileModules = stored.playerPoint ? stored.playerPoint->size() : 0;
    // The file stores the answers as one flat list, row after row, so 3 modules of 22 points must
    // give 66 numbers.
    bool whole = stored.playerPoint && stored.haveProgress && stored.nCorrectAnswers &&
                 stored.haveProgress->size() == fileModules &&
                 stored.nCorrectAnswers->size() == fileModules * points;
    if (whole && fileModules != static_cast<std::size_t>(modules)) {
      Log::Info("data.sav holds " + std::to_string(fileModules) + " modules and the catalogue " +
                std::to_string(modules) + "; the modules in both keep their progress");
      shrinking = fileModules > static_cast<std::size_t>(modules);
      // Rows are matched by position, not by name. Going from 3 to 5 modules lengthens the answers
      // from 66 to 110 and leaves the first 66 where they were; going down cuts rows off the end.
      // Reordering the catalogue would therefore hand progress to the wrong module.
      stored.playerPoint->resize(modules, -1);
      stored.haveProgress->resize(modules, false);
      stored.nCorrectAnswers->resize(static_cast<std::size_t>(modules) * points, 0);
    }
    // Every look-up indexes these by module, so a file without a row per module is not used.
    const auto rows = static_cast<std::size_t>(modules);
    if (!stored.playerPoint || stored.playerPoint->size() != rows || !stored.haveProgress ||
        stored.haveProgress->size() != rows) {
      throw ArgumentError(
          "The record does not hold a position and a progress flag for each of the " +
          std::to_string(modules) + " modules.");
    }
    dataOfFile.set(stored, modules, points);
  });
  // Rows the catalogue no longer has stay in a copy of the file, or the file is never replaced.
  if (ok && shrinking && !KeepAside(".before-update"))
    StopSaving("the rows of the modules the catalogue no longer has cannot be kept aside");
  loadedFromFile_ = ok;
  return ok;
}

bool GameMaster::KeepAside(const std::string& suffix) {
  std::string target = progressPath + suffix;
  // Looks for a free name so that an earlier copy is not overwritten: data.sav.unreadable, then
  // data.sav.unreadable.1, then .2.
  for (int n = 1; Files::IsPresent(target); ++n)
    target = progressPath + suffix + "." + std::to_string(n);
  FileWriter& writer = saveFile_->Writer();
  try {
    if (suffix == ".unreadable") {
      // Moved, not copied: a move needs no free space, so a full disk cannot cost the only copy.
      writer.Rename(progressPath, target);
    } else {
      // Copied, not moved: this record was read successfully, and data.sav stays in place until
      // the next save replaces it.
      AtomicFile::Replace(writer, target,
                          AtomicFile::ReadAll(progressPath, SaveFile::kMaxFileBytes));
    }
  } catch (const std::exception& e) {
    Log::Error("Cannot keep data.sav aside as " + target + ": " + e.what());
    // Both callers answer false by stopping saves, which protects the file that could not be kept.
    return false;
  }
  Engine::Current().application().NotifyDataSaved();
  Log::Info("data.sav kept as " + target);
  return true;
}

std::string GameMaster::ContentAddress(std::int32_t module) const {
  const std::string& url = allModules.at(module).urlJson;
  // rfind from position 0 tests only the start of the text, so a full address is used as it
  // stands.
  if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return url;
  std::string base = contentBaseUrl;
  if (!base.empty() && base.back() != '/') base += '/';
  // The join gets a single slash: "base" or "base/" with "a.json" or "/a.json" gives
  // "base/a.json". An empty url gives the base alone.
  return base + (url.empty() || url.front() != '/' ? url : url.substr(1));
}

std::shared_ptr<Quizes> GameMaster::LastDownloaded(std::int32_t module,
                                                   const std::string& address) {
  std::optional<std::string> kept = contentCache_.Load(address);
  // Null sends the caller on to the packaged default.
  if (!kept) return nullptr;
  const std::string which = ModuleName(module);
  try {
    auto quizes = std::make_shared<Quizes>(ParseVestroJson(*kept));
    // Kept as the server sent it: its quizzes are checked again, as on the day it came.
    if (!KeepPlayableQuizzes(module, *quizes)) return nullptr;
    Log::Info(which + ": the server cannot be reached; the content last downloaded plays");
    return quizes;
  } catch (const GameError& e) {
    Log::Error(which +
               ": the content kept from the last download does not fit the server layout: " +
               e.what() + "; it is not used");
  }
  return nullptr;
}

void GameMaster::LoadJsonData(std::int32_t module) {
  // Returns before the content is there; QuizPointsLoaded turns true once the coroutine has
  // published it.
  StartCoroutine(LoadingUrlJson(module));
}

std::string GameMaster::ModuleName(std::int32_t module) const {
  return "Module " + std::to_string(module) + " (" + allModules.at(module).name + ")";
}

Routine GameMaster::LoadingUrlJson(std::int32_t module) {
  // Dropped before the download starts, so old content is not taken for the new. Callers who hold
  // the shared pointer from GetQuizPoints keep their quizzes.
  allModules.at(module).jsonData.reset();
  const std::string address = ContentAddress(module);
  HttpRequest request = contentCache_.Fetch(Engine::Current().http(), address);
  // The lambda may hold a reference across the suspension because request lives in the coroutine's
  // frame.
  co_await WaitUntil([&request] { return request.IsDone(); });

  std::shared_ptr<Quizes> loaded;
  // Only a network error with a kept file tries the earlier download; any other failure goes
  // straight to the packaged default.
  if (request.Failed()) {
    // With a copy kept, the line after this one says whether it plays.
    const bool copyKept =
        request.IsNetworkError() && Files::IsPresent(contentCache_.PathFor(address));
    Log::Error(ModuleName(module) + ": the content from " + address + " cannot be had: " +
               request.Error() + (copyKept ? "" : "; the packaged default is used"));
    if (copyKept) loaded = LastDownloaded(module, address);
  } else {
    try {
      loaded = std::make_shared<Quizes>(ParseVestroJson(request.Text()));
      // One broken quiz without a packaged replacement rejects the whole download, which is then
      // not stored either, so an earlier kept copy survives.
      if (!KeepPlayableQuizzes(module, *loaded)) {
        loaded.reset();
      } else if (contentCache_.Store(address, request.Text())) {
        Engine::Current().application().NotifyDataSaved();
      }
    } catch (const GameError& e) {
      Log::Error(ModuleName(module) + ": the content from " + address +
                 " does not fit the server layout: " + e.what() + "; the packaged default is used");
    }
  }
  if (!loaded) {
    Quizes fallback = GetDefaultJsonData(module);
    // If the packaged default is empty too, jsonData stays null and QuizPointsLoaded goes on
    // answering false.
    if (!fallback.quizes.empty()) loaded = std::make_shared<Quizes>(std::move(fallback));
  }
  // The board counts what this map plays, whichever content it turned out to be.
  if (loaded) SetSubjectCounts(ContentSplitter::CountSubjects(*loaded));
  // Published last, so the getters do not see content that is still being checked.
  allModules.at(module).jsonData = loaded;
}

bool GameMaster::KeepPlayableQuizzes(std::int32_t module, Quizes& content) {
  std::optional<Quizes> fallback;
  for (std::size_t k = 0; k < content.quizes.size(); ++k) {
    const std::vector<std::string> problems = ContentRules::CheckQuiz(k, content.quizes[k]);
    if (problems.empty()) continue;
    // Read at the first broken quiz and reused for later ones, so content without problems costs
    // no extra read.
    if (!fallback) fallback = GetDefaultJsonData(module);
    const bool kept =
        k < fallback->quizes.size() && ContentRules::CheckQuiz(k, fallback->quizes[k]).empty();
    std::string more;
    // Three problems log the first one followed by "(and 2 more)".
    if (problems.size() > 1) more = " (and " + std::to_string(problems.size() - 1) + " more)";
    Log::Error(ModuleName(module) + ": quiz point " + std::to_string(k) + " is not played, " +
               problems.front() + more +
               (kept ? "; the packaged quiz of that point is played instead"
                     : "; the packaged default is used"));
    // Quizzes replaced before this point stay replaced, so after false the caller must discard the
    // content.
    if (!kept) return false;
    content.quizes[k] = fallback->quizes[k];
  }
  return true;
}

namespace {
// Maps a packaged default's text; every quiz of it is marked as packaged.
Quizes PackagedContent(const std::optional<std::string>& text, const std::string& name) {
  // Every failure here is logged and returns an empty Quizes; callers test for emptiness to learn
  // that there is nothing to play.
  if (!text) {
    Log::Error("The packaged default content '" + name + "' cannot be read");
    return {};
  }
  MapResult<Quizes> mapped = JsonMapper::FromText<Quizes>(*text);
  if (!mapped) {
    Log::Error("The packaged default content '" + name + "' is broken: " + mapped.error);
    return {};
  }
  if (mapped.value->quizes.empty()) {
    Log::Error("The packaged default content '" + name + "' holds no quizzes");
    return {};
  }
  for (Quiz& quiz : mapped.value->quizes) quiz.packaged = true;
  return std::move(*mapped.value);
}
}  // namespace

Quizes GameMaster::GetDefaultJsonData() const {
  return PackagedContent(Resources::LoadText(defaultJsonDataPath), defaultJsonDataPath);
}

Quizes GameMaster::GetDefaultJsonData(std::int32_t module) const {
  const std::string& own = allModules.at(module).defaultQuizes;
  if (own.empty()) return GetDefaultJsonData();
  Quizes content = PackagedContent(Resources::LoadAsset(own), own);
  // A module's own default that is unreadable, broken or empty falls back to the shared one, which
  // may itself turn out empty.
  if (content.quizes.empty()) {
    Log::Info("Module " + std::to_string(module) + " plays the shared default instead");
    return GetDefaultJsonData();
  }
  return content;
}

Quizes GameMaster::ParseVestroJson(const std::string& dirty) {
  MapResult<SplitContent> split = ContentSplitter::Split(dirty);
  // Turns the splitter's error text into an exception, which both loading paths catch as a
  // GameError. The subject counts change only after a successful split.
  if (!split) throw ArgumentError(split.error);
  SetSubjectCounts(split.value->counts);
  return std::move(split.value->quizes);
}

void GameMaster::SetSubjectCounts(const SubjectCounts& c) {
  questionNumMates = c.questionNumMates;
  questionNumLlengua = c.questionNumLlengua;
  questionNumMedi = c.questionNumMedi;
  questionNumAngles = c.questionNumAngles;
  questionNumCastella = c.questionNumCastella;
}

std::shared_ptr<Quizes> GameMaster::GetQuizPoints(std::int32_t modulo) const {
  const auto& data = allModules.at(modulo).jsonData;
  // The pointer is never null, though the default behind it may hold no quizzes. That default is
  // built anew on each call and not kept in the catalogue, so changes made to it are lost.
  return data ? data : std::make_shared<Quizes>(GetDefaultJsonData(modulo));
}

Quiz GameMaster::GetQuiz(std::int32_t modulo, std::int32_t point) const {
  const auto& data = allModules.at(modulo).jsonData;
  // Returns a copy, which stays valid when the module's content is loaded again. A point beyond
  // the last quiz throws std::out_of_range, here and for the default below.
  if (data) return data->quizes.at(point);
  Log::Info("Json Data is null. Loaded default points");
  return GetDefaultJsonData(modulo).quizes.at(point);
}

bool GameMaster::QuizPointsLoaded(std::int32_t modulo) const {
  return allModules.at(modulo).jsonData != nullptr;
}

}  // namespace camins
