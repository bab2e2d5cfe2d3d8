// The browser test: Debian's Chromium, driven by playwright-core as a phone with a touch
// screen, plays the menu and Level 1 to its end with real touch swipes and taps, checks that
// Level 2 opens, reloads the page and checks that the progress was kept. Any error the page
// logs fails the test. Prints figures (download size, time to the first frame, frame time).
//
//   node play.mjs BUILD_DIR [--screenshot FILE.png] [--figures FILE.json]
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { chromium } from 'playwright-core';

const args = process.argv.slice(2);
const root = resolve(args[0] ?? 'build/web');
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
const screenshot = option('--screenshot');
const figuresFile = option('--figures');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png' };

// The build folder on loopback only.
function serve() {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(root, path === '/' ? 'index.html' : path);
    try {
      if (!file.startsWith(root + '/') || !(await stat(file)).isFile()) throw new Error('not a file');
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(await readFile(file));
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
const failures = [];
const fail = (message) => { throw new Error(message); };

async function waitFor(page, what, predicate, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > until) fail(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await sleep(50);
  }
}

const scene = (page) => page.evaluate(() => Module.ccall('tilefall_scene', 'string', [], []));
const gameTime = (page) => page.evaluate(() => Module.ccall('tilefall_game_time', 'number', [], []));
// Waits in the game's time, which runs slower than the clock on a slow machine (a frame counts
// at most 0.1 s), so that the steps keep their pace however fast the machine draws.
async function gameSleep(page, seconds) {
  const until = (await gameTime(page)) + seconds;
  await waitFor(page, `${seconds} s of game time`, async () => (await gameTime(page)) >= until, 60000 + seconds * 20000);
}
// Waits until the page has stepped at least one more frame.
async function nextFrame(page) {
  const f = await frames(page);
  await waitFor(page, 'a frame', async () => (await frames(page)) > f, 20000);
}
const frames = (page) => page.evaluate(() => Module.ccall('tilefall_frames', 'number', [], []));
async function locate(page, ref) {
  const at = await page.evaluate((r) => Module.ccall('tilefall_locate', 'string', ['string'], [r]), ref);
  if (!at) fail(`the page has no object ${ref}`);
  const [x, y] = at.split(' ').map(Number);
  return { x, y };
}

async function tap(page, ref) {
  const { x, y } = await locate(page, ref);
  await page.touchscreen.tap(x, y);
}

// A finger drawn across the middle of the screen along a diagonal, as the touch events of a
// real screen: down, three moves, up.
const directions = { UpLeft: [-1, -1], UpRight: [1, -1], DownLeft: [-1, 1], DownRight: [1, 1] };
async function swipe(page, cdp, viewport, direction) {
  const [dx, dy] = directions[direction];
  const x0 = viewport.width / 2, y0 = viewport.height / 2, length = 60;
  const point = (t) => [{ x: x0 + dx * length * t, y: y0 + dy * length * t, id: 1 }];
  // One touch event a frame, as a screen sampled at the frame rate reports them.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (const t of [0.33, 0.66, 1]) {
    await nextFrame(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(t) });
  }
  await nextFrame(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await nextFrame(page);
}

async function startPage(page) {
  const started = Date.now();
  await page.goto(`${origin}/index.html`);
  await waitFor(page, 'the first frame', () => page.evaluate(() => window.tilefallFirstFrameMs), 30000);
  return { wallMs: Date.now() - started, firstFrameMs: await page.evaluate(() => window.tilefallFirstFrameMs) };
}

// Frame time over a stretch of play: the page's own clock between the frames it stepped, and
// the part of it spent in the game's step (update and draw calls).
const stepMs = (page) => page.evaluate(() => Module.ccall('tilefall_step_ms', 'number', [], []));
async function frameTime(page, ms) {
  const f0 = await frames(page), s0 = await stepMs(page), t0 = await page.evaluate(() => performance.now());
  await sleep(ms);
  const f1 = await frames(page), s1 = await stepMs(page), t1 = await page.evaluate(() => performance.now());
  const n = Math.max(1, f1 - f0);
  return { frame: +((t1 - t0) / n).toFixed(2), step: +((s1 - s0) / n).toFixed(2) };
}

function downloadSize() {
  let raw = 0, gz = 0;
  for (const name of readdirSync(root)) {
    if (!/^index\.(html|js|wasm|data)$/.test(name)) continue;
    const bytes = readFileSync(join(root, name));
    raw += bytes.length;
    gz += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, gzip: gz };
}

const executablePath = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const server = await serve();
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({
  executablePath,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const viewport = { width: 390, height: 844 };
const figures = {};
try {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') failures.push(`the page logged an error: ${m.text()}`);
    if (process.env.TILEFALL_WEB_VERBOSE) console.log(`page: ${m.text()}`);
  });
  page.on('pageerror', (e) => failures.push(`the page threw: ${e.message}`));
  const cdp = await context.newCDPSession(page);

  const first = await startPage(page);
  figures.firstFrameMs = Math.round(first.firstFrameMs);
  if ((await scene(page)) !== 'Menu') fail(`the page starts in ${await scene(page)}, not the menu`);
  await sleep(300);
  figures.menuFrameMs = await frameTime(page, 1500);

  await tap(page, '#level1');
  await waitFor(page, 'Level1', async () => (await scene(page)) === 'Level1', 10000);
  await gameSleep(page, 2);  // the player kneels at the start
  figures.level1FrameMs = await frameTime(page, 1000);
  for (const d of ['DownRight', 'DownRight', 'DownLeft', 'DownLeft', 'DownRight', 'DownRight', 'DownRight']) {
    await swipe(page, cdp, viewport, d);
    await gameSleep(page, 0.5);
  }
  await gameSleep(page, 2.5);  // the fire takes the player in; the next-level canvas comes up
  if (screenshot) await page.screenshot({ path: screenshot.replace(/\.png$/, '-level1-end.png'), scale: 'css' });
  await tap(page, '#kit/NextLevelCanvas/Panel/NextButton');
  await waitFor(page, 'Level2 after the end of Level1', async () => (await scene(page)) === 'Level2', 10000);

  const stored = await page.evaluate(() => localStorage.getItem('tilefall.store'));
  // Progress is kept by scene name: a string holding a JSON object.
  const byScene = JSON.parse(stored ?? '{}')?.values?.COMPLETED_LEVELS_BY_SCENE?.value;
  const completed = typeof byScene === 'string' ? JSON.parse(byScene) : null;
  if (!completed || completed.Level2 !== true) fail(`localStorage does not keep Level 2 open: ${stored}`);

  // A reload starts from the menu with the progress kept: Level 2's button plays it.
  await startPage(page);
  await waitFor(page, 'the menu after the reload', async () => (await scene(page)) === 'Menu', 10000);
  await sleep(500);
  if (screenshot) await page.screenshot({ path: screenshot, scale: 'css' });
  await tap(page, '#level2');
  await waitFor(page, 'Level2 from the menu after the reload', async () => (await scene(page)) === 'Level2', 10000);
  await sleep(1500);
  figures.level2FrameMs = await frameTime(page, 1000);
  await context.close();

  // Frame time on Level 8 and on Level 9 (the largest scene: tiles, fire, characters, dialog),
  // in a fresh page whose menu opens every level (Shift and U).
  if (figuresFile) {
    const other = await browser.newContext({ viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const p = await other.newPage();
    p.on('console', (m) => { if (m.type() === 'error') failures.push(`the page logged an error: ${m.text()}`); });
    await startPage(p);
    await sleep(300);
    await p.keyboard.down('Shift');
    await p.keyboard.press('KeyU');
    await p.keyboard.up('Shift');
    await sleep(300);
    for (const level of ['8', '9']) {
      if (level === '9') {
        await startPage(p);  // the opened levels were stored: back in the menu with all of them
        await sleep(300);
      }
      await tap(p, `#level${level}`);
      await waitFor(p, `Level${level}`, async () => (await scene(p)) === `Level${level}`, 10000);
      await sleep(2500);
      figures[`level${level}FrameMs`] = await frameTime(p, 2000);
      if (screenshot && level === '8') await p.screenshot({ path: screenshot.replace(/\.png$/, '-level8.png'), scale: 'css' });
    }
    await other.close();
  }
} catch (e) {
  failures.push(e.message);
} finally {
  await browser.close();
  server.close();
}
Object.assign(figures, { download: downloadSize(), chromium: executablePath });
console.log(`browser test figures: ${JSON.stringify(figures)}`);
if (figuresFile) writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
for (const f of failures) console.log(`FAILED: ${f}`);
console.log(`${failures.length ? 0 : 1} passed, ${failures.length ? 1 : 0} failed`);
process.exit(failures.length ? 1 : 0);
