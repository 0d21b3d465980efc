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

// What would otherwise come in turn once the download is in is started while it downloads and
// compiles: opening the save folder's database (which the read above then finds open), and the
// canvas's WebGL context and the audio context, which a browser may take a few hundred
// milliseconds to make. Those two block the page while they are made, so they wait until the
// program is compiling on the browser's own threads. SDL takes both as they are: the context's
// attributes are the ones SDL's renderer asks for.
function caminsOpenContexts() {
  try {
    Module['canvas'].getContext('webgl', {alpha: false, depth: true, stencil: false, antialias: false});
  } catch (e) {
    // SDL makes it itself, and says so when it cannot.
  }
  try {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Context && !(Module['SDL2'] && Module['SDL2'].audioContext))
      Module['SDL2'] = {audioContext: new Context()};
  } catch (e) {
    // Likewise: SDL's audio tries again, and the game goes on silently without it.
  }
}

Module['preInit'] = [].concat(Module['preInit'] || [], [function () {
  IDBFS.getDB('/camins', function () {
    // An error is told by the read itself.
  });
}]);

// The program compiled as it downloads, as emscripten does it, with the contexts made meanwhile.
Module['instantiateWasm'] = function (imports, receive) {
  var options = {credentials: 'same-origin'};
  function whole() {
    return fetch(wasmBinaryFile, options).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(function (bytes) {
      return WebAssembly.instantiate(bytes, imports);
    });
  }
  var compiled;
  if (typeof WebAssembly.instantiateStreaming === 'function') {
    compiled = fetch(wasmBinaryFile, options).then(function (response) {
      var streaming = WebAssembly.instantiateStreaming(response, imports);
      setTimeout(caminsOpenContexts, 0);
      // A server that sends the program under another type than application/wasm.
      return streaming.catch(function (err) {
        console.log('Camins: the program is compiled once downloaded whole: ' + err);
        return whole();
      });
    });
  } else {
    setTimeout(caminsOpenContexts, 0);
    compiled = whole();
  }
  compiled.then(function (result) {
    receive(result.instance, result.module);
  }, function (err) {
    console.error('Camins: the program cannot be compiled: ' + err);
    abort(err);
  });
  return {};
};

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
