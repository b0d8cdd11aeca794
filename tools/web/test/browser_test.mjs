// The browser page in Debian's Chromium, driven as a finger would: a harness script (the same
// file the desktop harness runs) played by touch on the page with virtual time, each "shot"
// compared with the desktop's screenshot of the same moment; then the checks of the page
// itself: threads when cross-origin isolated and none otherwise, an offline reload from the
// service worker with the server stopped, named errors for a missing and a damaged asset, and
// a clear message without WebGL, and a setting changed in the grown-ups' corner kept over a
// reload.
//   node browser_test.mjs   (run by tools/web/browser_test.sh, which sets the environment)
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const env = (name) => {
  const v = process.env[name];
  if (!v) throw new Error(`browser_test: ${name} is not set`);
  return v;
};
const SITE = env('SITE');
const SCRIPT = env('TOUR');
const DESKTOP_SHOTS = env('DESKTOP_SHOTS');
const OUT = env('OUT');
const SERVE = env('SERVE');
const SEED = process.env.SEED || '7';
// A pixel differs when a channel is off by more than this; a shot passes while few differ.
const CHANNEL_TOLERANCE = 40;
const MAX_DIFFERING = Number(process.env.MAX_DIFFERING || 0.01);

const W = 640, H = 1136;
const results = [];
let failed = 0;
function check(name, ok, detail = '') {
  results.push(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  console.log(results[results.length - 1]);
  if (!ok) failed++;
}

// A static server of ours on a free loopback port; resolves to its address. Every server still
// running is stopped when the test ends, however it ends.
const servers = new Set();
process.on('exit', () => { for (const s of servers) s.kill('SIGTERM'); });
function serve(site, isolated) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [SERVE, site, '0', isolated ? '1' : '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    servers.add(child);
    child.on('exit', () => servers.delete(child));
    child.stdout.on('data', (d) => {
      const m = /serving (http:\/\/\S+)/.exec(String(d));
      if (m) resolve({ url: m[1], stop: () => child.kill('SIGTERM') });
    });
    child.on('exit', (code) => reject(new Error('server ended with ' + code)));
  });
}

const CHROMIUM_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // WebGL through the software rasteriser, as on a machine without a GPU.
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
async function launch(extra = []) {
  const args = [...CHROMIUM_ARGS, ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(OUT, 'profile-'));
  return chromium.launchPersistentContext(userDataDir, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args, headless: true,
    viewport: { width: W, height: H }, deviceScaleFactor: 1, hasTouch: true, isMobile: false,
  });
}

// A page with its console collected: program lines, errors, page errors.
async function openPage(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  const log = { lines: [], errors: [] };
  page.on('console', (m) => {
    const text = m.text();
    log.lines.push(text);
    if (m.type() === 'error') log.errors.push(text);
  });
  page.on('pageerror', (e) => log.errors.push('page error: ' + e.message));
  await page.goto(url);
  return { page, log };
}

const started = (page, ms = 30000) => page.waitForFunction(() => window.toyphone && window.toyphone.started, null, { timeout: ms });
const arrived = (page, ms = 60000) => page.waitForFunction(() => window.toyphone && window.toyphone.assetsArrived, null, { timeout: ms });
const frames = (page, n) => page.evaluate((k) => window.Module._toyphone_frames(k), n);
const framesFor = (seconds) => Math.max(0, Math.round(seconds * 60));

// Compares two PNGs in the page (the browser decodes them): the share of differing pixels.
async function compareShots(page, a, b) {
  const toUrl = (f) => 'data:image/png;base64,' + fs.readFileSync(f).toString('base64');
  return page.evaluate(async ([ua, ub, tol]) => {
    const load = async (u) => createImageBitmap(await (await fetch(u)).blob());
    const [ia, ib] = [await load(ua), await load(ub)];
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}` };
    const px = (img) => {
      const c = new OffscreenCanvas(img.width, img.height);
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [pa, pb] = [px(ia), px(ib)];
    let differing = 0;
    for (let i = 0; i < pa.length; i += 4) {
      const d = Math.max(Math.abs(pa[i] - pb[i]), Math.abs(pa[i + 1] - pb[i + 1]), Math.abs(pa[i + 2] - pb[i + 2]));
      if (d > tol) differing++;
    }
    return { share: differing / (pa.length / 4) };
  }, [toUrl(a), toUrl(b), CHANNEL_TOLERANCE]);
}

// Plays a harness script on the page: touches through the browser's touch input, the back key
// as the browser's back, frames of exactly 1/60 s.
async function playScript(page, log, cdp, lines) {
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y: H - y, id: 1, radiusX: 1, radiusY: 1, force: 1 }],
  });
  for (const raw of lines) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [cmd, ...rest] = line.split(/\s+/);
    const num = rest.map(Number);
    switch (cmd) {
      case 'wait': await frames(page, framesFor(num[0])); break;
      case 'frames': await frames(page, num[0]); break;
      case 'tap':
        await touch('touchStart', num[0], num[1]);
        await frames(page, 1);
        await touch('touchEnd', num[0], num[1]);
        break;
      case 'down': await touch('touchStart', num[0], num[1]); break;
      case 'up': await touch('touchEnd', num[0], num[1]); break;
      case 'drag': {
        const n = Math.max(1, framesFor(num[4]));
        await touch('touchStart', num[0], num[1]);
        for (let i = 1; i <= n; i++) {
          const k = i / n;
          await touch('touchMove', num[0] + (num[2] - num[0]) * k, num[1] + (num[3] - num[1]) * k);
          await frames(page, 1);
        }
        await touch('touchEnd', num[2], num[3]);
        break;
      }
      case 'key': {
        // The browser's own back, which the page hands to the phone as its back key.
        const before = await page.evaluate(() => window.toyphone.backs || 0);
        await page.evaluate(() => history.back());
        await page.waitForFunction((b) => (window.toyphone.backs || 0) > b, before);
        break;
      }
      case 'shot': {
        const name = rest[0];
        const file = path.join(OUT, 'browser', name);
        fs.mkdirSync(path.dirname(file), { recursive: true });
        // The game's own pixels: the page's buttons and notices over it are left out.
        await page.locator('#canvas').screenshot({ path: file, style: '#notice, #fullscreen, #waiting { display: none !important; }' });
        const desktop = path.join(DESKTOP_SHOTS, name);
        const r = await compareShots(page, desktop, file);
        check(`shot ${name} matches the desktop's`, r.share !== undefined && r.share <= MAX_DIFFERING,
          r.size ? 'size ' + r.size : `${(100 * r.share).toFixed(2)} % of pixels differ`);
        break;
      }
      case 'echo': {
        if (rest[0] !== 'expect' || rest[1] !== 'scene') break;
        // echo expect scene NAME: the scene entered last, as the program's own "scene" lines say.
        const scenes = log.lines.filter((l) => /^scene /.test(l));
        const last = scenes.length ? scenes[scenes.length - 1].slice(6) : '(none)';
        check(`reached ${rest[2]}`, last === rest[2], 'last scene ' + last);
        break;
      }
      case 'clock': case 'dump': case 'stats': break;  // the clock is pinned before the page opens
      default: throw new Error('browser_test: no browser form for script line: ' + line);
    }
  }
}

// The status line's clock at the script's "clock HH:MM", as the harness pins it.
async function pinClock(context, lines) {
  const m = lines.map((l) => /^clock (\d\d):(\d\d)/.exec(l.trim())).find(Boolean);
  if (m) await context.clock.setFixedTime(new Date(2027, 0, 4, Number(m[1]), Number(m[2]), 0));
}

async function tour(server) {
  const context = await launch();
  const script = fs.readFileSync(SCRIPT, 'utf8').split('\n');
  await pinClock(context, script);
  const t0 = Date.now();
  const { page, log } = await openPage(context, `${server.url}?seed=${SEED}&virtual-time=1&verbose=1`);
  await started(page);
  const firstMs = Date.now() - t0;
  const info = await page.evaluate(() => ({ threads: window.toyphone.threads, isolated: self.crossOriginIsolated }));
  check('threads in a cross-origin isolated page', info.threads === true && info.isolated === true, JSON.stringify(info));
  await arrived(page);
  const cdp = await context.newCDPSession(page);
  await playScript(page, log, cdp, script);
  check('no console error during the tour', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));

  // Offline: the worker has kept the page, the program and every pack; the server stops.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  server.stop();
  await new Promise((r) => setTimeout(r, 300));
  log.errors.length = 0;
  await page.reload();
  let offline = true;
  try {
    await started(page, 20000);
    await arrived(page, 20000);
  } catch (e) {
    offline = false;
  }
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller).catch(() => false);
  check('a reload with the server stopped plays from the offline copy', offline && controlled,
    `controlled=${controlled} errors=${log.errors.slice(0, 2).join(' | ')}`);
  check('no console error offline', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
  await context.close();
  return firstMs;
}

// Without cross-origin isolation the page runs the build without threads and still plays.
async function noThreads() {
  const server = await serve(SITE, false);
  const context = await launch();
  const { page, log } = await openPage(context, `${server.url}?seed=${SEED}`);
  await started(page);
  await arrived(page);
  const threads = await page.evaluate(() => window.toyphone.threads);
  const framesRun = await page.waitForFunction(() => window.Module._toyphone_frame_count() > 30, null, { timeout: 20000 })
    .then(() => true, () => false);
  check('without isolation: no threads, the title runs', threads === false && framesRun, `threads=${threads}`);
  check('no console error without threads', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
  // Time to the first frame drawn, on a page that runs in real time.
  await context.close();
  server.stop();
}

// The first frame of the title in real time, from the start of the navigation.
async function firstFrame() {
  const server = await serve(SITE, true);
  const context = await launch();
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(`${server.url}?seed=${SEED}`);
  await page.waitForFunction(() => window.toyphone && window.toyphone.started && window.Module._toyphone_frame_count() > 0,
    null, { timeout: 30000, polling: 'raf' });
  const ms = await page.evaluate(() => performance.now());
  await context.close();
  server.stop();
  return ms;
}

// A site whose first pack lacks one file and carries a damaged copy of another: the program
// names both as the desktop does, the page shows a notice, and play goes on to the picker.
async function badInput(missing, damaged, expected) {
  const bad = path.join(OUT, 'bad-site');
  fs.rmSync(bad, { recursive: true, force: true });
  fs.cpSync(SITE, bad, { recursive: true });
  const listPath = path.join(bad, 'files.json');
  const list = JSON.parse(fs.readFileSync(listPath, 'utf8'));
  const first = list.packs.find((p) => p.first);
  const entry = first.files.find((f) => f[0] === damaged);
  const packFile = path.join(bad, first.file);
  const bytes = fs.readFileSync(packFile);
  bytes.fill(0x5a, entry[1] + 8, entry[1] + Math.min(entry[2], 64));  // past the PNG signature
  fs.writeFileSync(packFile, bytes);
  first.files = first.files.filter((f) => f[0] !== missing);
  fs.writeFileSync(listPath, JSON.stringify(list));
  const server = await serve(bad, true);
  const context = await launch();
  const { page, log } = await openPage(context, `${server.url}?seed=${SEED}&virtual-time=1&verbose=1`);
  await started(page);
  await arrived(page);
  const cdp = await context.newCDPSession(page);
  await playScript(page, log, cdp, ['wait 2', 'tap 320 300', 'wait 3']);
  for (const line of expected)
    check(`bad input: "${line}" in the console`, log.errors.includes(line), log.errors.slice(0, 4).join(' | '));
  const notice = await page.locator('#notice').innerText();
  check('bad input: a notice for grown-ups names the files', expected.every((l) => notice.includes(l)), notice.slice(0, 200));
  const scenes = log.lines.filter((l) => /^scene /.test(l));
  check('bad input: the game goes on to the picker', scenes[scenes.length - 1] === 'scene LevelScreen', scenes.join(', '));
  await context.close();
  server.stop();
}

// A tablet turned on the title: the phone keeps its shape, as on a desktop started at that size
// (TURNED_SHOT: the harness's screenshot at --screen 1136x640 after the same frames).
async function turned(server) {
  const context = await launch();
  await context.clock.setFixedTime(new Date(2027, 0, 4, 10, 8, 0));
  const { page, log } = await openPage(context, `${server.url}?seed=${SEED}&virtual-time=1&verbose=1`);
  await started(page);
  await arrived(page);
  await frames(page, 120);
  await page.setViewportSize({ width: H, height: W });
  await page.waitForFunction(([w, h]) => {
    const c = document.getElementById('canvas');
    return c.width === w && c.height === h;
  }, [H, W]);
  await frames(page, 2);
  const file = path.join(OUT, 'browser', 'title_turned.png');
  await page.locator('#canvas').screenshot({ path: file, style: '#notice, #fullscreen, #waiting { display: none !important; }' });
  const r = await compareShots(page, process.env.TURNED_SHOT, file);
  check('turned to landscape: the title matches the desktop started at 1136x640', r.share !== undefined && r.share <= MAX_DIFFERING,
    r.size ? 'size ' + r.size : `${(100 * r.share).toFixed(2)} % of pixels differ`);
  check('no console error when turned', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
  await context.close();
}

// The grown-ups' corner by touch (the cog held 3 s, the gate's sum answered on its key), the
// music turned one step down; after a reload the program starts with it.
async function keptSettings() {
  const server = await serve(SITE, true);
  const context = await launch();
  const { page, log } = await openPage(context, `${server.url}?seed=${SEED}&virtual-time=1&verbose=1`);
  await started(page);
  await arrived(page);
  const cdp = await context.newCDPSession(page);
  await playScript(page, log, cdp, ['wait 2', 'down 596 1094', 'wait 3.2', 'up 596 1094', 'wait 0.5']);
  // The gate says its sum and its keys in their places (2 x 2 at x 210 / 430, y 470 / 300).
  const asks = log.lines.map((l) => /the gate asks (\d+) \+ (\d+); keys (\d+) (\d+) (\d+) (\d+)/.exec(l)).find(Boolean);
  check('corner: the held cog opens the gate', !!asks, log.lines.filter((l) => /grown-ups/.test(l)).join(' | '));
  if (!asks) {
    server.stop();
    return context.close();
  }
  const at = asks.slice(3).map(Number).indexOf(Number(asks[1]) + Number(asks[2]));
  await playScript(page, log, cdp, [`tap ${at % 2 ? 430 : 210} ${at < 2 ? 470 : 300}`, 'wait 0.5', 'echo expect scene GrownUpCorner',
    'tap 420 835', 'wait 0.5']);
  await page.locator('#canvas').screenshot({ path: path.join(OUT, 'browser', 'corner_music_90.png'),
    style: '#notice, #fullscreen, #waiting { display: none !important; }' });
  const kept = await page.evaluate(() => Object.entries(localStorage).filter(([k]) => k.startsWith('toyphone-file:')));
  check('corner: the changed setting is in the browser\'s storage', kept.length === 1 && /music_volume = 90\n/.test(kept[0][1]),
    JSON.stringify(kept).slice(0, 160));
  log.lines.length = 0;
  await page.reload();
  await started(page);
  await arrived(page);
  await frames(page, 30);
  check('corner: after a reload the program starts with the music at 90 %',
    log.lines.some((l) => /^audio mix music=0\.90 /.test(l)), log.lines.filter((l) => /^audio mix|settings/.test(l)).join(' | '));
  check('no console error in the corner or after the reload', log.errors.length === 0, log.errors.slice(0, 3).join(' | '));
  await context.close();
  server.stop();
}

// A browser without WebGL: a clear message, not a blank page.
async function noWebGL() {
  const server = await serve(SITE, true);
  const context = await launch(['--disable-webgl', '--disable-3d-apis']);
  const { page } = await openPage(context, server.url);
  const shown = await page.waitForSelector('#nowebgl', { state: 'visible', timeout: 10000 }).then(() => true, () => false);
  const text = shown ? await page.locator('#nowebgl').innerText() : '';
  await page.screenshot({ path: path.join(OUT, 'no-webgl.png') });
  check('without WebGL: a clear message', shown && /WebGL/.test(text), text.replace(/\s+/g, ' ').slice(0, 80));
  await context.close();
  server.stop();
}

process.on('unhandledRejection', (e) => {
  console.log('FAIL the browser test stopped: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
fs.mkdirSync(OUT, { recursive: true });
const server = await serve(SITE, true);
await turned(server);
const tourFirstMs = await tour(server);
await noThreads();
await keptSettings();
const firstMs = await firstFrame();
await badInput(process.env.BAD_MISSING, process.env.BAD_DAMAGED, JSON.parse(process.env.BAD_EXPECTED));
await noWebGL();
console.log(`browser: first frame of the title ${firstMs.toFixed(0)} ms after the navigation started ` +
  `(the started page in virtual time after ${tourFirstMs} ms)`);
const passed = results.length - failed;
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
