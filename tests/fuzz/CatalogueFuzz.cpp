// Fuzz target for the module catalogue: any text gives either modules that each name a scene, or
// no module and a reason, and never an exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "state/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::vector<camins::ModuloData> modules = camins::Catalogue::Parse(text, error);
  if (!error.empty()) {
    CAMINS_FUZZ_CHECK(modules.empty(), "a broken catalogue gives no module");
    return 0;
  }
  for (const camins::ModuloData& m : modules)
    CAMINS_FUZZ_CHECK(!m.scene.empty(), "every module names its map scene");
  return 0;
}
