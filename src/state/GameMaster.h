// The one long-lived object of the game: the module catalogue, the progress record and its save
// file, the settings and each module's loaded quiz content. It survives every scene load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/files/FileWriter.h"
#include "engine/math/Color.h"
#include "state/ContentCache.h"
#include "state/ModuloData.h"
#include "state/PlayerData.h"
#include "state/Quizes.h"
#include "state/SaveFile.h"
#include "state/SubjectCounts.h"

namespace camins {

class Recolor;
class Settings;

class GameMaster : public Component {
 public:
  // The single running game master; null until the first one wakes.
  static GameMaster* instance();

  // Set by the scene, in this order.
  std::int32_t modulosCount = 0;
  camins::Recolor* recolor = nullptr;  // qualified: the forwarder below shares the name
  std::vector<ModuloData> allModules;
  Settings* settings = nullptr;
  std::int32_t mQuizPoints = 22;
  std::vector<std::string> subjectsNames;
  std::string defaultJsonDataPath;
  std::int32_t questionNumMates = 0;
  std::int32_t questionNumLlengua = 0;
  std::int32_t questionNumCastella = 0;
  std::int32_t questionNumMedi = 0;
  std::int32_t questionNumAngles = 0;
  std::int32_t activeModulo = 0;
  std::string progressPath;
  PlayerData dataOfFile;
  // Where relative content addresses of the catalogue point to.
  std::string contentBaseUrl = "http://127.0.0.1:8765/";

  GameMaster();
  void Awake() override;
  void OnDestroy() override;

  // Progress record.
  void CreateNewProgressFile();
  void FillNewDataOfFile();
  void LoadProgress();
  void FillDataOfFile();
  void SaveProgress();
  void ResetModuleProgress(std::int32_t moduloIndex);
  void ResetProgress();
  // Saves nothing: reads the record at `path` (a fresh one when there is none) and makes it the
  // file every later save writes, e.g. a pupil's own folder on a shared tablet.
  void SwitchProgressFile(const std::string& path);

  std::int32_t GetQuizScore(std::int32_t modulo, std::int32_t quizPoint) const;
  std::int32_t GetPlayerPosition(std::int32_t modulo) const;
  bool GetProgress(std::int32_t modulo) const;
  void SetPointScore(std::int32_t modulo, std::int32_t point, std::int32_t correctAnswers);
  void SetPlayerPosition(std::int32_t modulo, std::int32_t newPos);

  // Module assets and subjects.
  const std::string& GetQuizBackground(std::int32_t modulo) const;
  const std::string& GetQuizCharacter(std::int32_t modulo) const;
  std::int32_t GetSubjectIndex(const std::string& subject) const;
  // Forwarders into the subject colouring.
  Color GetColorLetter(const std::string& subject) const;
  void Recolor(std::int32_t subject);

  // Quiz content.
  void LoadJsonData(std::int32_t module);
  Routine LoadingUrlJson(std::int32_t module);
  // The shared packaged default, named by defaultJsonDataPath.
  Quizes GetDefaultJsonData() const;
  // The default a module plays when its download fails: its own when the catalogue names one and
  // it can be read, else the shared one.
  Quizes GetDefaultJsonData(std::int32_t module) const;
  Quizes ParseVestroJson(const std::string& dirty);
  std::shared_ptr<Quizes> GetQuizPoints(std::int32_t modulo) const;
  Quiz GetQuiz(std::int32_t modulo, std::int32_t point) const;
  bool QuizPointsLoaded(std::int32_t modulo) const;

  // The save file.
  void Serialize(const PlayerData& data);
  void DeserealizeDATA();

  // Tests make the save fail at any step through their own writer.
  void SetFileWriter(FileWriter& writer) { saveFile_ = std::make_unique<SaveFile>(writer); }
  // The last good download of each module's content, for when the server cannot be reached.
  ContentCache& contentCache() { return contentCache_; }
  // The full address of a module's content: relative ones are taken from contentBaseUrl.
  std::string ContentAddress(std::int32_t module) const;

 private:
  // "Module 2 (Cicle superior)", for log lines.
  std::string ModuleName(std::int32_t module) const;
  // Puts the packaged quiz of its point in the place of each quiz that breaks a content rule, one
  // line each; false when the packaged content has no such quiz to offer.
  bool KeepPlayableQuizzes(std::int32_t module, Quizes& content);
  void SetSubjectCounts(const SubjectCounts& counts);
  void StartProgress();
  bool ReadSaveFile();
  // False, logged, when the file could not be kept under that suffix.
  bool KeepAside(const std::string& suffix);
  // From now on nothing is saved: the file holds rows kept nowhere else. One log line says why.
  void StopSaving(const std::string& why);
  // The copy kept from the module's last good download, or null when none can play (a damaged one
  // says so in the log).
  std::shared_ptr<Quizes> LastDownloaded(std::int32_t module, const std::string& address);

  std::unique_ptr<SaveFile> saveFile_;
  ContentCache contentCache_;
  bool loadedFromFile_ = false;
  bool savingStopped_ = false;
};

}  // namespace camins
