// Test helper: a game master that records a result and saves, again and again, until it is
// killed. It goes on from what the file holds, and prints each save's number once it returned.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "state/GameMaster.h"
#include "state/Settings.h"

int main(int argc, char** argv) {
  using namespace camins;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR\n", argv[0]);
    return 2;
  }
  Engine engine;
  engine.paths().dataDir = argv[1];
  LogCapture log;
  GameObject& go = Instantiate(
      [](GameObject& o) {
        o.AddComponent<Settings>();
        o.AddComponent<GameMaster>().allModules.resize(3);
      },
      nullptr, "GameMaster");
  GameMaster& gm = *go.GetComponent<GameMaster>();
  if (!log.Errors().empty()) {
    std::fprintf(stderr, "save-loop: %s\n", log.Errors().front().c_str());
    return 1;
  }
  // Save n holds score n on quiz point 0 of module 0, and touches one more row and position.
  for (std::int32_t n = gm.GetQuizScore(0, 0) + 1;; ++n) {
    gm.SetPointScore(0, 0, n);
    gm.SetPointScore(n % 3, n % 22, n);
    gm.SetPlayerPosition(n % 3, n % 22);
    gm.SaveProgress();
    if (!log.Errors().empty()) {
      std::fprintf(stderr, "save-loop: %s\n", log.Errors().front().c_str());
      return 1;
    }
    const std::string line = std::to_string(n) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return 1;
  }
}
