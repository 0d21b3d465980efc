// Fuzz target for the save file, the one file the game reads back: the stream is decoded, filled
// into a progress record, and a stream that decodes is also loaded by a real game master.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/GameError.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/formats/NrbfError.h"
#include "fuzz/FuzzCheck.h"
#include "state/GameMaster.h"
#include "state/PlayerData.h"
#include "state/SaveFile.h"
#include "state/Settings.h"

namespace camins {
namespace {

constexpr std::int32_t kPoints = 22;

// Whatever Decode accepts, Encode writes and Decode reads back the same.
void CheckRoundTrip(const PlayerDataForSerialization& stored) {
  const PlayerDataForSerialization again = SaveFile::Decode(SaveFile::Encode(stored));
  CAMINS_FUZZ_CHECK(again == stored, "a decoded record reads back the same after encoding");
}

// PlayerData::set either fills the rows from the flat table or throws an argument error.
void CheckFill(const PlayerDataForSerialization& stored, std::int32_t modules) {
  PlayerData data;
  try {
    data.set(stored, modules, kPoints);
  } catch (const GameError&) {
    return;
  }
  CAMINS_FUZZ_CHECK(data.nCorrectAnswers && data.nCorrectAnswers->size() == std::size_t(modules),
                    "one score row per module");
  for (std::int32_t m = 0; m < modules; ++m) {
    const std::vector<std::int32_t>& row = (*data.nCorrectAnswers)[m];
    CAMINS_FUZZ_CHECK(row.size() == std::size_t(kPoints), "one score per quiz point");
    for (std::int32_t p = 0; p < kPoints; ++p)
      CAMINS_FUZZ_CHECK(row[p] == (*stored.nCorrectAnswers)[m * kPoints + p],
                        "row m, point p is flat value m * Q + p");
  }
}

// The game master's data folder, for as long as the fuzzing process runs.
struct ScratchFolder {
  ScratchFolder() {
    path = (std::filesystem::temp_directory_path() / "camins-fuzz-save-XXXXXX").string();
    CAMINS_FUZZ_CHECK(mkdtemp(path.data()) != nullptr, "a scratch data folder");
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// The game master starts on the file as it would on a pupil's tablet, then plays and saves.
void CheckGameMasterLoad(const std::uint8_t* bytes, std::size_t size, std::int32_t modules) {
  static const ScratchFolder scratch;
  const std::string& dataDir = scratch.path;
  const std::string path = dataDir + "/data.sav";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));

  {
    Engine engine;
    engine.paths().dataDir = dataDir;
    GameObject& go = Instantiate(
        [modules](GameObject& o) {
          o.AddComponent<Settings>();
          auto& gm = o.AddComponent<GameMaster>();
          gm.allModules.resize(static_cast<std::size_t>(modules));
          for (std::int32_t m = 0; m < modules; ++m) gm.allModules[m].scene = "Map";
        },
        nullptr, "GameMaster");
    GameMaster& gm = *go.GetComponent<GameMaster>();
    // Everything the menu and the maps ask of the record, for every module and point.
    for (std::int32_t m = 0; m < modules; ++m) {
      gm.GetProgress(m);
      gm.GetPlayerPosition(m);
      for (std::int32_t p = 0; p < kPoints; ++p) gm.GetQuizScore(m, p);
      gm.SetPointScore(m, kPoints - 1, 3);
      gm.SetPlayerPosition(m, 0);
    }
    gm.settings->ResetTutorials();
    gm.SaveProgress();
    const PlayerDataForSerialization saved = SaveFile().Read(path);
    CAMINS_FUZZ_CHECK(saved.playerPoint && saved.playerPoint->size() == std::size_t(modules),
                      "the next save holds every module");
    CAMINS_FUZZ_CHECK((*saved.nCorrectAnswers)[(modules - 1) * kPoints + kPoints - 1] >= 3,
                      "the next save holds the new score");
    DestroyImmediate(go);
  }
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ignored))
    std::filesystem::remove(entry.path(), ignored);
}

}  // namespace
}  // namespace camins

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace camins;
  static const bool quiet = (Log::SetEchoToStderr(false), true);
  (void)quiet;

  PlayerDataForSerialization stored;
  try {
    stored = SaveFile::Decode(std::vector<std::uint8_t>(data, data + size));
  } catch (const NrbfError&) {
    return 0;
  }
  CheckRoundTrip(stored);
  const std::int32_t fileModules =
      stored.playerPoint ? static_cast<std::int32_t>(stored.playerPoint->size()) : 0;
  for (std::int32_t modules : {0, 1, 3, fileModules, fileModules + 1}) CheckFill(stored, modules);
  // The catalogue's size varies with the input, so that files of more, fewer and as many
  // modules all meet the game master.
  CheckGameMasterLoad(data, size, 1 + static_cast<std::int32_t>(size % 3));
  return 0;
}
