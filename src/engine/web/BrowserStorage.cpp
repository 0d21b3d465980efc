// Flushing the browser's copy of the save folder; see BrowserStorage.h.
#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

namespace camins {

void FlushBrowserStorage() {
  // A page without the game's pre.js (a test page) has no storage to flush.
  EM_ASM({
    if (Module['caminsFlushStorage']) Module['caminsFlushStorage']();
  });
}

}  // namespace camins
