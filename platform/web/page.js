// The page's side of the engine's runtime, put before the program's own script (--pre-js). In
// a browser:
// - The user data folder (UserDataDirectory, under $HOME/.local/share) is kept in IndexedDB:
//   loaded before main starts, and written back after each change to a file in it; the writing
//   is over before the page reports the program's end.
// - When the program ends, window.quorvexExitCode holds its exit code (0 for EndProgram) and the
//   status line says so; until then it is undefined.
// Under node nothing here applies: a program there uses the real file system, and its exit
// status is the process's.
(function () {
  if (typeof window === 'undefined' || typeof document === 'undefined') return;

  // Emscripten's HOME for a page; core's user data home is $HOME/.local/share.
  var dataFolder = '/home/web_user/.local/share';
  var syncing = false;
  var changedSinceSync = false;
  var settledWaiters = [];
  var ended = false;

  function status(text) {
    var line = document.getElementById('quorvex-status');
    if (line) line.textContent = text;
  }

  function inDataFolder(path) {
    return typeof path === 'string' && (path === dataFolder || path.indexOf(dataFolder + '/') === 0);
  }

  function settled() {
    return !syncing && !changedSinceSync;
  }

  function whenSettled(then) {
    if (settled()) then();
    else settledWaiters.push(then);
  }

  function writeBack() {
    syncing = true;
    changedSinceSync = false;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.warn('The user data folder could not be saved in IndexedDB: ' + error);
      if (changedSinceSync) {
        writeBack();
        return;
      }
      var waiters = settledWaiters;
      settledWaiters = [];
      waiters.forEach(function (then) { then(); });
    });
  }

  function noteChange() {
    changedSinceSync = true;
    if (!syncing) writeBack();
  }

  // Every change to the folder goes through one of these: a file written and closed, a rename,
  // a removal, a new folder.
  function watchChanges() {
    var close = FS.close;
    FS.close = function (stream) {
      var result = close.apply(this, arguments);
      if (stream && (stream.flags & 3) !== 0 && inDataFolder(stream.path)) noteChange();
      return result;
    };
    ['rename', 'unlink', 'rmdir', 'mkdir', 'truncate', 'symlink'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (first, second) {
        var result = original.apply(this, arguments);
        if (inDataFolder(first) || inDataFolder(second)) noteChange();
        return result;
      };
    });
  }

  function mountDataFolder() {
    FS.mkdirTree(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    addRunDependency('quorvex-user-data');
    FS.syncfs(true, function (error) {
      if (error) console.warn('The user data folder could not be read from IndexedDB: ' + error);
      watchChanges();
      removeRunDependency('quorvex-user-data');
    });
  }

  function reportEnd(code) {
    if (ended) return;
    ended = true;
    status('The program has ended' + (code === 0 ? '.' : ' with exit code ' + code + '.'));
    whenSettled(function () { window.quorvexExitCode = code; });
  }

  Module['preRun'] = [].concat(Module['preRun'] || [], [mountDataFolder]);

  // For measurements (tools/web/measure-game.py): a page opened with ?quorvex-frame-log has the
  // program log each frame's time (graphics/frame_log.h) to /tmp/quorvex-frames.txt, which
  // FS.readFile reads; quorvexRuntimeReady is when the runtime was ready for main, in
  // performance.now() milliseconds.
  function askForFrameLog() {
    if (new URLSearchParams(window.location.search).has('quorvex-frame-log')) {
      ENV['QUORVEX_FRAME_LOG'] = '/tmp/quorvex-frames.txt';
    }
  }
  Module['preRun'].push(askForFrameLog);
  var runtimeInitialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    Module['quorvexRuntimeReady'] = performance.now();
    if (runtimeInitialized) runtimeInitialized();
  };

  // The runtime's exit: EndProgram and std::exit come here with their code, and so does main's
  // return. The first time main hands the page back to the browser (Asyncify), the runtime takes
  // main's unwound call for a return too; main is only sleeping then, and that call is not an
  // end.
  Module['quit'] = function (code, toThrow) {
    var sleeping = typeof Asyncify !== 'undefined' && Asyncify.currData;
    if (!sleeping) {
      reportEnd(code);
      // Nothing of the ended program runs any more: the browser's timers and the sound
      // callback find the runtime stopped.
      ABORT = true;
    }
    throw toThrow;
  };

  Module['onAbort'] = function (what) {
    status('The program stopped with an error: ' + what);
    if (!ended) {
      ended = true;
      whenSettled(function () { window.quorvexExitCode = -1; });
    }
  };

  // For the tests: whether every change to the user data folder is in IndexedDB.
  Module['quorvexUserDataSaved'] = settled;
})();
