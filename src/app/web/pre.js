// Runs in the page before the game's main(): the game's command line taken from the page, and the
// save folder kept in the browser's IndexedDB, read back before the game starts.

// The classroom server that serves this page serves the content too: relative content addresses
// are read against the page's own folder.
// The packaged defaults' pictures and sounds are served beside the page too, not packed.
Module['arguments'] = ['--data-dir', '/camins', '--content-url', new URL('.', location.href).href,
                       '--assets-url', new URL('assets/', location.href).href];

// A few of the desktop's options from the page's address, for tests and figures: "?stats" prints
// the frame statistics line in the console every 300 drawn frames; "?seed=N&fixed-dt=S" fix the
// random draws and the frame time; "?script=NAME" plays that automation script, fetched from
// beside the page, and prints how it ended.
(function () {
  var query = new URLSearchParams(location.search);
  // "?class=CODE", the address the teacher's QR code holds: this tablet joins that class.
  var code = query.get('class');
  if (code && /^[A-Za-z0-9]{6}$/.test(code)) Module['arguments'].push('--class', code);
  if (query.has('stats')) Module['arguments'].push('--stats');
  var seed = query.get('seed'), step = query.get('fixed-dt'), script = query.get('script');
  if (seed && /^[0-9]{1,9}$/.test(seed)) Module['arguments'].push('--seed', seed);
  if (step && /^0?\.[0-9]{1,9}$/.test(step)) Module['arguments'].push('--fixed-dt', step);
  if (!script || !/^[A-Za-z0-9_-]+\.camins$/.test(script)) return;
  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    addRunDependency('camins-script');
    fetch(script).then(function (r) {
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return r.text();
    }).then(function (text) {
      FS.writeFile('/' + script, text);
      Module['arguments'].push('--script', '/' + script);
    }).catch(function (err) {
      console.error('Camins: the script ' + script + ' cannot be fetched: ' + err);
    }).finally(function () {
      removeRunDependency('camins-script');
    });
  }]);
})();

// The save folder is read back into memory once the program's memory exists (its files are written
// there), and main() waits for it, so that no progress is ever missed or written over.
Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
  FS.mkdir('/camins');
  FS.mount(IDBFS, {}, '/camins');
  addRunDependency('camins-storage');
  FS.syncfs(true, function (err) {
    // Without storage the game still plays; it starts from no progress.
    if (err) console.error('Camins: the browser storage cannot be read: ' + err);
    removeRunDependency('camins-storage');
  });
}]);

// The save folder's database is opened while the program and the packed assets download and
// compile (on a fresh profile that is when the browser makes it); the read above finds it open.
// The canvas's WebGL context and the audio context stay with SDL: made here as well, they slowed a
// cold start, where they compete with the compile for the processor.
Module['preInit'] = [].concat(Module['preInit'] || [], [function () {
  IDBFS.getDB('/camins', function () {
    // An error is told by the read itself.
  });
}]);

// Writes the save folder to IndexedDB; called after every save. Saves that come while one write
// is under way are written together once it ends.
Module['caminsStorage'] = {flushes: 0, busy: false, again: false};
Module['caminsFlushStorage'] = function () {
  var state = Module['caminsStorage'];
  if (state.busy) {
    state.again = true;
    return;
  }
  state.busy = true;
  FS.syncfs(false, function (err) {
    if (err) console.error('Camins: the progress cannot be written to the browser storage: ' + err);
    state.busy = false;
    state.flushes++;
    if (state.again) {
      state.again = false;
      Module['caminsFlushStorage']();
    }
  });
};

// Marks in the page's performance timeline: everything downloaded, compiled and read back, just
// before main() runs (the game marks its first drawn frame as 'camins-first-frame').
Module['onRuntimeInitialized'] = function () {
  performance.mark('camins-runtime-ready');
};
