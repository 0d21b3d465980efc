// camins-tool save show / save write: look into a pupil's save file, or make one from JSON to set
// up a test or a classroom demo.
#include <cstdio>
#include <exception>
#include <string>

#include "ToolCommands.h"
#include "engine/files/AtomicFile.h"
#include "state/PlayerDataJson.h"
#include "state/SaveFile.h"

namespace camins::tool {

namespace {
// A JSON record of even a few hundred modules is far below this.
constexpr std::size_t kMaxJsonBytes = 16 << 20;
}  // namespace

int SaveShow(const Args& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: camins-tool save show FILE\n");
    return 2;
  }
  try {
    const std::string json = PlayerDataJson::ToJson(SaveFile().Read(args[0]));
    std::printf("%s\n", json.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "camins-tool: cannot read save file %s: %s\n", args[0].c_str(), e.what());
    return 1;
  }
}

int SaveWrite(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: camins-tool save write IN.json OUT\n");
    return 2;
  }
  PlayerDataForSerialization data;
  try {
    const std::vector<std::uint8_t> bytes = AtomicFile::ReadAll(args[0], kMaxJsonBytes);
    data = PlayerDataJson::FromJson(std::string(bytes.begin(), bytes.end()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "camins-tool: cannot take the record from %s: %s\n", args[0].c_str(),
                 e.what());
    return 1;
  }
  try {
    SaveFile().Write(args[1], data);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "camins-tool: cannot write save file %s: %s\n", args[1].c_str(), e.what());
    return 1;
  }
}

}  // namespace camins::tool
