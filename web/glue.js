// Written for the toolchain's own JavaScript minifier, which reads no destructuring.
// The page's side of the game, run before the game's own code (emcc --pre-js): the start the page
// began (index.html), the command line from the address, saves in IndexedDB, sound after the first
// gesture, going to the background.
/* global Module, FS, IDBFS, AL, addRunDependency, removeRunDependency */

// SDL's preference folder in the browser, where the game keeps its files.
const KF_SAVE_DIR = '/libsdl/kitefight/kitefight';

// ?scene=Gameplay&level=0&fresh-data  ->  --scene Gameplay --level 0 --fresh-data
Module.arguments = Module.arguments || (function () {
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (!/^[a-z][a-z0-9-]*$/.test(key)) return;
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  return args;
})();

Module.canvas = Module.canvas || document.getElementById('canvas');

// What the page started before this script arrived (Module.kfEarly, see index.html); each part
// that is missing when the game starts is done the ordinary way.
const kfEarly = Module.kfEarly || {};
function kfTakeEarlyStart() {
  kfEarly.closed = true;
  if (kfEarly.gl) Module.preinitializedWebGLContext = kfEarly.gl;
}

// The code, compiled while it downloaded. A server that sends it under another type than
// application/wasm stops the streaming compile; the bytes then compile after the download.
if (kfEarly.wasm) {
  Module.instantiateWasm = function (imports, receiveInstance) {
    kfEarly.wasm
      .catch(function (e) {
        console.warn('kitefight: the code could not compile while downloading:', e);
        return fetch('kitefight.wasm', { credentials: 'same-origin' })
          .then(function (r) { return r.arrayBuffer(); })
          .then(function (bytes) { return WebAssembly.compile(bytes); });
      })
      .then(function (module) {
        performance.mark('kf-code');
        return WebAssembly.instantiate(module, imports).then(function (instance) { receiveInstance(instance, module); });
      })
      .catch(function (e) {
        console.error('kitefight: the game\'s code did not load:', e);
        Module.kfFailed(1);
      });
    return {};
  };
}


// The one font, where the game looks for it, from the page's download or one of its own.
const KF_FONT_FILE = '/fonts/DejaVuSans.ttf';
// Files are written once the code's memory is there (preRun).
let kfFontBytes = null;
function kfFetchFont() {
  const font = kfEarly.font || fetch('kitefight-font.ttf', { credentials: 'same-origin' }).then(function (r) {
    if (!r.ok) throw new Error('kitefight-font.ttf: HTTP ' + r.status);
    return r.arrayBuffer();
  });
  addRunDependency('kf-font');
  font.then(function (bytes) {
    kfFontBytes = new Uint8Array(bytes);
  }).catch(function (e) {
    console.error('kitefight: the font did not load:', e);
  }).then(function () {
    removeRunDependency('kf-font');
  });
}
function kfInstallFont() {
  if (!kfFontBytes) return;
  FS.mkdirTree(KF_FONT_FILE.substring(0, KF_FONT_FILE.lastIndexOf('/')));
  FS.writeFile(KF_FONT_FILE, kfFontBytes);
  kfFontBytes = null;
}

// Saves: IndexedDB mounted before main, so the game reads what an earlier visit wrote. Every
// change the game makes to its files asks for a flush; the changes of one frame share one, which
// starts once the frame is over. One flush runs at a time and a request made during one runs
// another after it, so the last change always reaches the database. A flush that fails (a file
// renamed while it was being copied, for one) is tried again, a few times, so a failed copy never
// stays the last one.
//
// A record the game commits (DataFolder's StagedFile: the save file) counts as saved only once a
// flush that started after its commit has finished: then, and not before, the page says
// "kitefight: NAME is saved", and a reload from that moment on finds it.
const kfSaves = {
  busy: false, again: false, queued: false, flushes: 0, lastError: null, retries: 0,
  changes: 0,     // changes the game made so far
  stored: 0,      // how many of them the database has
  committed: [],  // records waiting for a flush: { name, change }
  saved: {},      // name -> how many commits of it were acknowledged
};
function kfFlush() {
  kfSaves.queued = false;
  if (Module.kfFolderLock === 0) return;  // another tab owns the saved files
  if (kfSaves.busy) { kfSaves.again = true; return; }
  kfSaves.busy = true;
  kfSaves.again = false;
  const covers = kfSaves.changes;
  FS.syncfs(false, function (err) {
    kfSaves.busy = false;
    if (err) {
      kfSaves.lastError = String(err);
      if (kfSaves.retries++ < 3) kfSaves.again = true;
      else console.warn('kitefight: saving to IndexedDB failed:', err);
    } else {
      kfSaves.flushes++;
      kfSaves.lastError = null;
      kfSaves.retries = 0;
      kfSaves.stored = Math.max(kfSaves.stored, covers);
      const waiting = kfSaves.committed;
      kfSaves.committed = [];
      for (const record of waiting) {
        if (record.change > covers) { kfSaves.committed.push(record); continue; }
        kfSaves.saved[record.name] = (kfSaves.saved[record.name] || 0) + 1;
        console.info('kitefight: ' + record.name + ' is saved');
      }
    }
    if (kfSaves.again || (!err && kfSaves.stored < kfSaves.changes)) kfFlush();
  });
}
// The game calls this after each change to its files, with the record's name for a commit.
Module.kfFilesChanged = function (committed) {
  kfSaves.changes++;
  if (committed) kfSaves.committed.push({ name: committed, change: kfSaves.changes });
  if (kfSaves.queued) return;
  kfSaves.queued = true;
  Promise.resolve().then(kfFlush);
};
Module.kfSaves = kfSaves;

// One tab at a time writes the saved files, as one running game at a time writes a data folder
// on the desktop: the first tab holds the page's lock (Web Locks) for as long as it is open, and
// a tab that finds it taken runs without saving (DataFolderLock reads Module.kfFolderLock:
// 1 held, 0 taken by another tab, -1 no locks in this browser). The browser drops the lock when
// the tab closes or crashes.
function kfLockFolder() {
  Module.kfFolderLock = -1;
  if (!navigator.locks || !navigator.locks.request) return;
  addRunDependency('kf-lock');
  let told = false;
  const tell = function (state) {
    if (told) return;
    told = true;
    Module.kfFolderLock = state;
    removeRunDependency('kf-lock');
  };
  navigator.locks.request('kitefight-data-folder', { ifAvailable: true }, function (lock) {
    tell(lock ? 1 : 0);
    return lock ? new Promise(function () {}) : undefined;
  }).catch(function (e) {
    console.warn('kitefight: no lock for the saved files:', e);
    tell(-1);
  });
}

// The database opens as soon as this script has run (preInit), while the code may still be
// compiling; the saved files are read from it once the code's memory is there (preRun), and main
// waits for them, so the game reads its files only once they are in.
function kfOpenSaves() {
  addRunDependency('kf-saves-open');
  IDBFS.getDB(KF_SAVE_DIR, function (err) {
    if (err) console.warn('kitefight: IndexedDB did not open:', err);
    removeRunDependency('kf-saves-open');
  });
}
function kfLoadSaves() {
  FS.mkdirTree(KF_SAVE_DIR);
  FS.mount(IDBFS, {}, KF_SAVE_DIR);
  addRunDependency('kf-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('kitefight: no saved files from IndexedDB:', err);
    performance.mark('kf-saves-in');
    removeRunDependency('kf-saves');
  });
}
Module.preInit = [].concat(Module.preInit || [], [kfLockFolder, kfOpenSaves, kfFetchFont]);
Module.preRun = [].concat(Module.preRun || [], [kfTakeEarlyStart, kfInstallFont, kfLoadSaves]);

// Sound: browsers keep a page's audio suspended until a gesture. A key, a mouse press or a
// finger lifted counts (a touch start does not); until then the game runs silent.
const kfSound = { unlocked: false, told: false, background: false, opened: false };
function kfAudioContexts() {
  if (typeof AL === 'undefined' || !AL.contexts) return [];
  return Object.values(AL.contexts).filter(c => c && c.audioCtx).map(c => c.audioCtx);
}
function kfUnlockSound() {
  kfSound.unlocked = true;
  if (kfSound.background) return;
  for (const ctx of kfAudioContexts()) if (ctx.state === 'suspended') ctx.resume();
}
// When the code and files are in and main is about to run.
Module.onRuntimeInitialized = function () { Module.kfRuntimeMs = performance.now(); };

// The game presented its first frame: the time since navigation is kept for the browser test.
Module.kfFirstFrame = function () {
  performance.mark('kf-first-frame');
  Module.kfFirstFrameMs = performance.now();
};

// main has set the frame loop up; the first frame comes with the next animation frame.
Module.kfStarted = function () {
  if (Module.onGameStarted) Module.onGameStarted();
};

// The game opened its sound (after its first frame).
Module.kfSoundOpened = function () {
  kfSound.opened = true;
  if (kfSound.unlocked) kfUnlockSound();
  if (!kfSound.unlocked && !kfSound.told && kfAudioContexts().some(c => c.state !== 'running')) {
    kfSound.told = true;
    console.info('kitefight: sound starts on the first touch or key press (the browser holds it until then)');
  }
};
Module.kfSound = kfSound;

// Full screen and landscape on the first touch, where the browser allows it.
let kfWentFullscreen = false;
function kfFullscreen() {
  if (kfWentFullscreen) return;
  kfWentFullscreen = true;
  const root = document.documentElement;
  const request = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!request) return;
  Promise.resolve(request.call(root, { navigationUI: 'hide' }))
    .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
    .catch(() => {});
}

for (const type of ['keydown', 'mousedown', 'touchend']) {
  window.addEventListener(type, function (e) {
    kfUnlockSound();
    if (type === 'touchend' && !Module.noFullscreen) kfFullscreen();
  }, { capture: true, passive: true });
}

// No page scrolling, pinching or double-tap zoom while playing.
for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
  document.addEventListener(type, e => e.preventDefault(), { passive: false });
}

// Going to the background pauses the level and stops the sound; coming back resumes the sound
// (the level waits for the player). The last writes are flushed on the way out.
function kfBackground(hidden) {
  kfSound.background = hidden;
  if (Module._kf_web_background) Module._kf_web_background(hidden ? 1 : 0);
  for (const ctx of kfAudioContexts()) {
    if (hidden) ctx.suspend();
    else if (kfSound.unlocked) ctx.resume();
  }
  if (hidden && Module.calledRun) kfFlush();
}
document.addEventListener('visibilitychange', () => kfBackground(document.hidden));
window.addEventListener('pagehide', () => { if (Module.calledRun) kfFlush(); });

Module.kfFailed = function (status) {
  console.error('kitefight: the game could not start (status ' + status + ')');
  const note = document.getElementById('status');
  if (note) { note.textContent = 'The game could not start.'; note.hidden = false; }
};
