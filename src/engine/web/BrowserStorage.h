// The web build's save folder lives in the browser's IndexedDB through emscripten's file system;
// the page mounts it and reads it back before the game starts (src/app/web/pre.js).
#pragma once

namespace camins {

// Writes the save folder through to IndexedDB, in the background; call it after every save.
void FlushBrowserStorage();

}  // namespace camins
