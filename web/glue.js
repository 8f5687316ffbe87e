// Written for the toolchain's own JavaScript minifier, which reads no destructuring.
// The page's side of the game, run before the game's own code (emcc --pre-js): the command line
// from the address, saves in IndexedDB, sound after the first gesture, going to the background.
/* global Module, FS, IDBFS, AL */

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

// Saves: IndexedDB mounted before main, so the game reads what an earlier visit wrote. Every
// write the game finishes asks for a flush; one flush runs at a time and a request made during
// one runs another after it, so the last write always reaches the database.
// A flush that fails (a file renamed while it was being copied, for one) is tried again, a few times,
// so a failed copy never stays the last one.
const kfSaves = { busy: false, again: false, flushes: 0, lastError: null, retries: 0 };
function kfFlush() {
  if (kfSaves.busy) { kfSaves.again = true; return; }
  kfSaves.busy = true;
  kfSaves.again = false;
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
    }
    if (kfSaves.again) kfFlush();
  });
}
Module.kfFilesChanged = kfFlush;
Module.kfSaves = kfSaves;

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(KF_SAVE_DIR);
  FS.mount(IDBFS, {}, KF_SAVE_DIR);
  Module.addRunDependency('kf-saves');
  FS.syncfs(true, function (err) {
    if (err) console.warn('kitefight: no saved files from IndexedDB:', err);
    Module.removeRunDependency('kf-saves');
  });
});

// Sound: browsers keep a page's audio suspended until a gesture. A key, a mouse press or a
// finger lifted counts (a touch start does not); until then the game runs silent.
const kfSound = { unlocked: false, told: false, background: false };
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

// The main loop was set before this is called, so the next animation frame draws the game's first
// frame; its time since navigation is kept for the browser test.
Module.kfStarted = function () {
  requestAnimationFrame(function () { Module.kfFirstFrameMs = performance.now(); });
  if (!kfSound.unlocked && !kfSound.told && kfAudioContexts().some(c => c.state !== 'running')) {
    kfSound.told = true;
    console.info('kitefight: sound starts on the first touch or key press (the browser holds it until then)');
  }
  if (Module.onGameStarted) Module.onGameStarted();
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
