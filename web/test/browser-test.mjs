// The page played in a real browser: headless Chromium in a phone's landscape view, driven with
// synthetic touches. It starts and stops its own server and browser.
//
//   node web/test/browser-test.mjs [--boot level|consent] [--keep DIR]
//
// It reports how long the first frame took after navigation, and where the time went (the code's
// download and compile, the saved files read, the game's start), on the first visit, after a
// reload, and on a fresh visit with the CPU slowed --slowdown N times (a slow phone; default 4,
// 1 skips it); and the frames per second in a level. Speed is reported, never a check: a loaded
// machine is slower.
// --boot consent (the default) plays the player's way in: the consent dialog, the main menu's path
// (Play, the kite, the string, the sky, the level), then the first level; --boot level opens the
// first level straight away through the page's developer options. --keep DIR keeps the screenshots there. Environment: KF_CHROMIUM (the browser; else
// chromium on PATH), KF_WEB_ROOT (the built page; else build/web).
import { spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { PNG } from './png.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const boot = option('boot', 'consent');
const keep = option('keep', null);
const slowdown = Number(option('slowdown', '4'));
const webRoot = resolve(process.env.KF_WEB_ROOT || join(repo, 'build', 'web'));

// A phone held sideways: 844x390 CSS pixels at 3 device pixels each.
const VIEW = { width: 844, height: 390, scale: 3 };
// The game's reference frame and where its controls sit in it.
const REF = { width: 1920, height: 1080 };
const SPOTS = {
  objectivePlay: { x: 960, y: 711 },   // PLAY on the level's objective dialog
  objectivePanel: { x: 960, y: 300 },  // inside that dialog, above its text
  sky: { x: 1500, y: 40 },
  stick: { x: 250, y: 828 },           // the on-screen stick's knob at rest, lower left
  releaseButton: { x: 1350, y: 900 },  // RELEASE, lower right
  // The player's way in (--boot consent): the consent dialog's accept button, then the menu's path
  // into level 1: Play, the kite's and the string's Select, the first sky, the first level.
  consentAccept: { x: 1180, y: 840 },
  menuPlay: { x: 960, y: 580 },
  selectKite: { x: 960, y: 935 },
  selectReel: { x: 960, y: 935 },
  firstSky: { x: 660, y: 400 },
  firstLevel: { x: 380, y: 480 },
};
const SAVE_DIR = '/libsdl/kitefight/kitefight';

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

function findChromium() {
  if (process.env.KF_CHROMIUM) return process.env.KF_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set KF_CHROMIUM)');
}

function startServer() {
  const server = spawn(process.execPath, [join(repo, 'web', 'serve.mjs'), '--root', webRoot, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = new Promise((resolveUrl, reject) => {
    let text = '';
    server.stdout.on('data', (d) => {
      text += d;
      const m = /serving (\S+)/.exec(text);
      if (m) resolveUrl(m[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
  });
  return { server, url };
}

// Reference-frame point to CSS pixels, through the same letterbox the game draws with.
function toView(spot) {
  const scale = Math.min(VIEW.width / REF.width, VIEW.height / REF.height);
  return {
    x: (VIEW.width - REF.width * scale) / 2 + spot.x * scale,
    y: (VIEW.height - REF.height * scale) / 2 + spot.y * scale,
  };
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(cdp, page, spot) {
  const p = toView(spot);
  await touch(cdp, 'touchStart', [p]);
  await page.waitForTimeout(80);
  await touch(cdp, 'touchEnd', []);
}

// Two fingers at once: one drags the stick while the other holds a button; the stick's knob
// leaves its rest while both are down.
async function dragStickWithSecondFinger(cdp, page, secondSpot) {
  const from = toView(SPOTS.stick);
  const second = { ...toView(secondSpot), id: 2 };
  const rest = (await screenshot(page, '3-stick-rest')).at(SPOTS.stick);
  await touch(cdp, 'touchStart', [{ ...from, id: 1 }]);
  let finger = { ...from, id: 1 };
  for (let i = 1; i <= 10; ++i) {
    finger = { x: from.x + i * 5, y: from.y - i * 3, id: 1 };
    await touch(cdp, i === 4 ? 'touchStart' : 'touchMove', i >= 4 ? [finger, second] : [finger]);
    await page.waitForTimeout(30);
  }
  const held = (await screenshot(page, '3-stick-held')).at(SPOTS.stick);
  await touch(cdp, 'touchEnd', []);
  return { rest, held };
}

async function screenshot(page, name) {
  const png = PNG.read(await page.screenshot(keep ? { path: join(keep, name + '.png') } : {}));
  const at = (spot) => png.pixel(Math.round(toView(spot).x * VIEW.scale), Math.round(toView(spot).y * VIEW.scale));
  return { png, at };
}

// Waits for the game's first frame and reports its time since navigation, with the moments of the
// start before it (performance marks the page and the game set, and when each download ended).
async function waitForGame(page, what) {
  await page.waitForFunction(() => window.Module && Module.kfFirstFrameMs !== undefined, null, { timeout: 30000 });
  const { ms, steps } = await page.evaluate(() => {
    const at = (name) => {
      const mark = performance.getEntriesByName(name, 'mark')[0];
      return mark ? Math.round(mark.startTime) : '-';
    };
    const loaded = (file) => {
      const entry = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + file));
      return entry ? Math.round(entry.responseEnd) : '-';
    };
    return {
      ms: Module.kfFirstFrameMs,
      steps: `script ${loaded('kitefight.js')}, font ${loaded('kitefight-font.ttf')}, code compiled ${at('kf-code')}, ` +
             `saves read ${at('kf-saves-in')}, main ${at('kf-main')}, window ${at('kf-window')}, ` +
             `first scene ${at('kf-scene')} ms`,
    };
  });
  console.log(`     ${what}: first frame ${ms.toFixed(0)} ms after navigation (${steps})`);
  return ms;
}

// The first frame on a visit of a fresh profile with the CPU slowed `rate` times.
async function slowFirstFrame(base, rate) {
  const profile = mkdtempSync(join(tmpdir(), 'kitefight-web-slow-'));
  let context;
  try {
    context = await chromium.launchPersistentContext(profile, launchOptions());
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate });
    await page.goto(base + '?seed=7');
    return await waitForGame(page, `first visit, CPU ${rate}x slower`);
  } finally {
    if (context) await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

function launchOptions() {
  return {
    executablePath: findChromium(),
    headless: true,
    // Sound as a phone's browser holds it: only a gesture starts it.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    // --no-sandbox: the browser's sandbox refuses to start as root (CI runs as root).
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
           ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
    viewport: { width: VIEW.width, height: VIEW.height },
    deviceScaleFactor: VIEW.scale,
    isMobile: true,
    hasTouch: true,
  };
}

// The canvas's CSS size follows the view; its drawing buffer has the device's pixels, capped to
// fit the game's reference frame (1920x1080) with the canvas's aspect, the capped side at its full
// size. The browser scales the buffer to the screen.
function drawingBufferFor(view) {
  const ratio = Math.min(view.scale, REF.width / view.width, REF.height / view.height);
  return [Math.floor(view.width * ratio + 1e-3), Math.floor(view.height * ratio + 1e-3)];
}

async function checkCanvas(page, view, what) {
  const [cssWidth, cssHeight, width, height] = await page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    return [box.width, box.height, Module.canvas.width, Module.canvas.height];
  });
  check(cssWidth === view.width && cssHeight === view.height,
        `${what}: the canvas fills the view (${cssWidth}x${cssHeight} CSS pixels)`);
  const expected = drawingBufferFor(view);
  check(width === expected[0] && height === expected[1],
        `${what}: the drawing buffer is ${expected.join('x')} (${width}x${height})`);
}

async function framesPerSecond(page, ms) {
  return page.evaluate((ms) => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const step = (now) => {
      ++frames;
      if (now - start < ms) requestAnimationFrame(step);
      else done((frames * 1000) / (now - start));
    };
    requestAnimationFrame(step);
  }), ms);
}

// The saved files as the page sees them, after the last flush to IndexedDB has finished.
async function savedFiles(page) {
  await page.waitForFunction(() => !Module.kfSaves.busy && Module.kfSaves.stored === Module.kfSaves.changes, null,
                             { timeout: 10000 });
  return page.evaluate((dir) => {
    const files = {};
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..' || name === '.lock') continue;
      // Folders (the picture cache) are not the saved files this test follows.
      if (FS.isDir(FS.stat(dir + '/' + name).mode)) continue;
      files[name] = FS.readFile(dir + '/' + name, { encoding: 'utf8' });
    }
    return files;
  }, SAVE_DIR);
}

const isBlack = ([r, g, b]) => r < 12 && g < 12 && b < 12;
const isSky = ([r, g, b]) => b > 150 && b > r + 40;
const near = (a, b, d = 24) => a.every((v, i) => Math.abs(v - b[i]) <= d);

async function main() {
  if (keep) mkdirSync(keep, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), 'kitefight-web-test-'));
  const { server, url: serverUrl } = startServer();
  let context;
  try {
    const base = await serverUrl;
    context = await chromium.launchPersistentContext(profile, launchOptions());
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    const consoleLines = [];
    page.on('console', (m) => {
      consoleLines.push(m.text());
      if (m.type() === 'error') errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await context.newCDPSession(page);

    // A fixed seed keeps the menu's rate-us invitation (a roll) from covering the path.
    const address = boot === 'consent' ? base + '?seed=7' : base + '?scene=Gameplay&level=0';
    await page.goto(address);
    const firstFrame = await waitForGame(page, 'first visit');
    // The game opens its sound once its first frame is out.
    await page.waitForFunction(() => Module.kfSound.opened, null, { timeout: 10000 });
    const silentAtStart = await page.evaluate(
      () => typeof AL !== 'undefined' && Object.values(AL.contexts || {}).some((c) => c.audioCtx.state !== 'running'));
    // Every start goes through the start-up scene and the scene loader (its wait, its 2 s hold and
    // its fade) before the first scene a player sees.
    await page.waitForTimeout(boot === 'consent' ? 1500 : 5000);

    await checkCanvas(page, VIEW, 'the phone\'s view');
    const told = consoleLines.filter((l) => l.includes('sound starts on the first touch')).length;
    check(silentAtStart ? told === 1 : told === 0, `a silent start is told once (silent: ${silentAtStart}, told ${told}x)`);

    if (boot === 'consent') {
      // Each tap must change what is drawn; if one does not, SPOTS above has drifted from the layout.
      const consent = await screenshot(page, '0-consent');
      // Accepting saves the consent; the page acknowledges the save once IndexedDB has it, and a
      // reload at that moment finds it: the game goes on to the menu.
      const acknowledged = () => page.evaluate(() => Module.kfSaves.saved['save.fash'] || 0);
      const savesBefore = await acknowledged();
      await tap(cdp, page, SPOTS.consentAccept);
      await page.waitForFunction((n) => (Module.kfSaves.saved['save.fash'] || 0) > n, savesBefore, { timeout: 10000 });
      check(consoleLines.includes('kitefight: save.fash is saved'), 'the page acknowledges the save');
      await page.reload();
      await waitForGame(page, 'a reload right after a save');
      const record = await page.evaluate((dir) => FS.readFile(dir + '/save.fash', { encoding: 'utf8' }), SAVE_DIR);
      check(/"_hasPrivacyPolicyConsent"\s*:\s*true/.test(record),
            `the consent saved right before the reload is kept (${record.replace(/\s+/g, ' ').slice(0, 160)})`);
      await page.waitForTimeout(6500);  // the start-up, then the loader's wait, hold and fade into the menu
      const menu = await screenshot(page, '0-menu');
      check(!near(consent.at(SPOTS.consentAccept), menu.at(SPOTS.consentAccept)), 'accepting consent leaves the dialog');
      // The menu's panels slide in and pop their buttons before they take a tap.
      for (const [spot, wait] of [['menuPlay', 2500], ['selectKite', 2500], ['selectReel', 1600],
                                  ['firstSky', 1600], ['firstLevel', 5500]]) {
        // The next panel's Select sits where the kite's was: the card above it shows the change.
        const probe = spot === 'selectKite' ? { x: 960, y: 450 } : SPOTS[spot];
        const shown = await screenshot(page, `0-before-${spot}`);
        await tap(cdp, page, SPOTS[spot]);
        await page.waitForTimeout(wait);
        const next = await screenshot(page, `0-after-${spot}`);
        check(!near(shown.at(probe), next.at(probe)), `the menu's ${spot} tap is answered`);
      }
    }

    const before = await screenshot(page, '1-objective');
    check(isBlack(before.png.pixel(5, Math.round(before.png.height / 2))), 'the bars beside the frame are black');
    check(isSky(before.at(SPOTS.sky)), `the sky is drawn (${before.at(SPOTS.sky)})`);
    const panel = before.at(SPOTS.objectivePanel);
    check(!isSky(panel) && panel[2] < 120, `the objective dialog is drawn (${panel})`);

    const sound = await page.evaluate(() => (typeof AL !== 'undefined' ? Object.keys(AL.contexts || {}).length : -1));
    check(sound > 0, 'the game opened its sound');
    if (sound > 0 && !silentAtStart) {
      // This browser let the sound start without a gesture; hold it as a phone's would, so that the
      // first touch below has to start it.
      await page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
    }
    await tap(cdp, page, SPOTS.objectivePlay);
    await page.waitForTimeout(1200);
    const after = await screenshot(page, '2-level');
    check(!near(after.at(SPOTS.objectivePanel), panel), `a tap on PLAY starts the level (${after.at(SPOTS.objectivePanel)})`);
    if (sound > 0) {
      const states = await page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
      check(states.every((s) => s === 'running'), `sound runs after the first touch (${states})`);
    }
    if (sound > 0) {
      // The level's music plays from a few queued buffers, refilled as they are played: the first one
      // queued keeps changing while the track plays on.
      const heads = [];
      for (let i = 0; i < 16; i++) {
        heads.push(await page.evaluate(() => Object.values(AL.contexts)
          .flatMap((c) => Object.values(c.sources))
          .filter((s) => s && s.state === 0x1012 /* AL_PLAYING */ && s.bufQueue.length > 1)
          .map((s) => s.bufQueue[0].id)
          .join(',')));
        await page.waitForTimeout(100);
      }
      check(heads.every((h) => h !== ''), `the music plays on from its queue (${heads.join(' ')})`);
      check(new Set(heads).size > 1, `the music's queue is refilled as it plays (${heads.join(' ')})`);
    }

    const stick = await dragStickWithSecondFinger(cdp, page, SPOTS.releaseButton);
    check(!near(stick.rest, stick.held, 12), `a drag moves the stick while a second finger is down (${stick.rest} -> ${stick.held})`);
    const fps = await framesPerSecond(page, 2000);
    console.log(`     ${fps.toFixed(1)} frames per second in the level`);
    // The speed itself is measured, not tested (a loaded machine draws slower); frames must keep coming.
    check(fps >= 10, 'the level keeps drawing frames');

    // Going to the background pauses the level and the sound; coming back resumes the sound.
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    if (sound > 0) {
      await setHidden(true);
      await page.waitForTimeout(300);
      const hiddenStates = await page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
      check(hiddenStates.every((s) => s === 'suspended'), `the sound stops in the background (${hiddenStates})`);
      await setHidden(false);
      await page.waitForTimeout(300);
      const backStates = await page.evaluate(() => Object.values(AL.contexts).map((c) => c.audioCtx.state));
      check(backStates.every((s) => s === 'running'), `the sound comes back with the page (${backStates})`);
      // The pause panel dims the level behind it.
      const paused = (await screenshot(page, '4-after-background')).at(SPOTS.sky);
      const playing = after.at(SPOTS.sky);
      check(paused[2] < playing[2] - 40, `going to the background pauses the level (sky ${playing} -> ${paused})`);
    }

    const saved = await savedFiles(page);
    check(Object.keys(saved).length > 0, `the game wrote its files (${Object.keys(saved).join(', ')})`);
    const flushes = await page.evaluate(() => Module.kfSaves.flushes);
    const flushError = await page.evaluate(() => Module.kfSaves.lastError);
    check(flushes > 0 && flushError === null,
          `the writes reached IndexedDB (${flushes} flushes${flushError ? `, error: ${flushError}` : ''})`);

    // A second tab of the page finds the saved files in use, says so, and runs without saving, as a
    // second game on one data folder does on the desktop; the first tab keeps saving.
    const second = await context.newPage();
    const secondLines = [];
    second.on('console', (m) => {
      secondLines.push(m.text());
      if (m.type() === 'error') errors.push('second tab: ' + m.text());
    });
    second.on('pageerror', (e) => errors.push('second tab: ' + String(e)));
    await second.goto(base + '?seed=7');
    await waitForGame(second, 'a second tab');
    await second.waitForTimeout(1500);
    const secondState = await second.evaluate(() => [Module.kfFolderLock, Module.kfSaves.flushes]);
    check(secondState[0] === 0 && secondLines.some((l) => l.includes('in use by another running game (another tab)')),
          `a second tab finds the saved files in use and says so (lock ${secondState[0]})`);
    check(secondState[1] === 0, `the second tab writes nothing to IndexedDB (${secondState[1]} flushes)`);
    const flushesBefore = await page.evaluate(() => Module.kfSaves.flushes);
    await page.evaluate(() => FS.writeFile('/libsdl/kitefight/kitefight/tab-check.txt', 'first tab'));
    await page.evaluate(() => Module.kfFilesChanged(null));
    await page.waitForFunction((n) => Module.kfSaves.flushes > n, flushesBefore, { timeout: 10000 });
    check(await page.evaluate(() => Module.kfFolderLock === 1), 'the first tab keeps the saved files and saves on');
    await second.close();

    // Held upright, the page asks to be turned; the canvas follows the view either way.
    await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
    await page.waitForTimeout(400);
    const rotate = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    check(rotate !== 'none', 'held upright, the page asks to turn the phone');
    await checkCanvas(page, { width: VIEW.height, height: VIEW.width, scale: VIEW.scale }, 'upright');
    // Other screens: a 16:9 one whose drawing buffer meets the cap on both sides at once, and one
    // of a low pixel ratio that stays below the cap (the buffer is the device's pixels).
    for (const [what, view] of [['a 16:9 view at 3x', { width: 640, height: 360, scale: 3 }],
                                ['a small view at 1x', { width: 800, height: 400, scale: 1 }]]) {
      await cdp.send('Emulation.setDeviceMetricsOverride', {
        width: view.width, height: view.height, deviceScaleFactor: view.scale, mobile: true });
      await page.waitForTimeout(400);
      await checkCanvas(page, view, what);
    }
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    await page.setViewportSize({ width: VIEW.width, height: VIEW.height });
    await page.waitForTimeout(400);
    await checkCanvas(page, VIEW, 'back at the phone\'s view');
    const sideways = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    check(sideways === 'none', 'sideways, the game shows');
    check(await page.evaluate(() => document.scrollingElement.scrollHeight <= innerHeight && scrollY === 0),
          'the page does not scroll');

    await page.reload();
    await waitForGame(page, 'after a reload');
    await page.waitForTimeout(500);
    check(await page.evaluate(() => Module.kfFolderLock === 1), 'after a reload the tab holds the saved files again');
    const reloaded = await savedFiles(page);
    // A log only grows; any other file may be written again by the new visit, but is there.
    for (const [name, text] of Object.entries(saved)) {
      const kept = name in reloaded && (!name.endsWith('.jsonl') || reloaded[name].startsWith(text));
      check(kept, `${name} is kept across the reload`);
    }
    if (boot === 'consent') check('save.fash' in reloaded, 'the save file is kept across the reload');

    // A damaged save file is caught where the game reads it (an exception in the browser's build
    // too): the game says so, keeps the file aside and plays on.
    await page.evaluate((dir) => {
      FS.writeFile(dir + '/save.fash', '{"_unlockedLevels": [not json');
      Module.kfFilesChanged(null);
    }, SAVE_DIR);
    await savedFiles(page);
    await page.reload();
    await waitForGame(page, 'with a damaged save file');
    await page.waitForTimeout(500);
    check(consoleLines.some((l) => l.includes('save.fash is not a save record')) &&
          (await page.evaluate((dir) => FS.analyzePath(dir + '/save.fash.corrupt').exists, SAVE_DIR)),
          'a damaged save file is reported and kept aside, and the game plays on');

    check(errors.length === 0, `no errors in the console${errors.length ? ': ' + errors.join(' | ') : ''}`);
    const slowFrame = slowdown > 1 ? await slowFirstFrame(base, slowdown) : null;
    console.log(`     first frame ${firstFrame.toFixed(0)} ms` +
                (slowFrame !== null ? `, ${slowFrame.toFixed(0)} ms with the CPU ${slowdown}x slower` : '') +
                `; ${fps.toFixed(1)} frames per second in the level`);
  } finally {
    if (context) await context.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  if (failures.length) {
    console.log(`browser test: ${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('browser test: passed');
}

main().catch((e) => {
  console.error('browser test:', e && e.stack ? e.stack : e);
  process.exit(1);
});
