// The command line of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace camins::app {

struct Options {
  std::string dataDir;  // empty: the per-user preferences folder
  std::string assetsDir;
  std::string assetsUrl;  // packaged files missing from the assets folder are fetched from here
  std::string contentUrl = "http://127.0.0.1:8765/";
  std::string catalogue;
  std::string classCode;  // joins that class (kept in the data folder); empty: as before
  bool headless = false;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --size: exactly that window, whatever the screen
  float fixedDt = 0;       // 0: real frame time
  long frames = -1;        // -1: until quit
  std::optional<unsigned> seed;
  std::string script;
  // A headless run sleeps as a still window does, in game time: the frame loop a pupil gets,
  // with its scripts too (which otherwise keep every frame coming).
  bool idleSleep = false;
  bool stats = false;
  std::string frameTimesFile;  // empty: none written
  std::string logFile;
};

// Reads the options; on a bad command line, `error` says why.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace camins::app
