// Figures of the web build in headless Chromium over loopback, for bench/README.md: the download
// (gzip) before the first drawn frame and what the service worker fetches after it, the time from
// the page's start to the first drawn frame and to the shown main menu, with the steps before it,
// and frame times while the game draws (the browser's frame callbacks, and the game's own split).
//
//   node bench.js CAMINS_TOOL WEB_BUILD_DIR CONTENT_DIR [RUNS]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const harness = require('./harness');

const [tool, www, content, runsArg] = process.argv.slice(2);
if (!tool || !www || !content) {
  console.error('usage: node bench.js CAMINS_TOOL WEB_BUILD_DIR CONTENT_DIR [RUNS]');
  process.exit(2);
}
const RUNS = Number(runsArg || 5);

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor((s.length - 1) / 2)];
}

function percentile(xs, q) {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.max(0, Math.ceil(q * s.length) - 1))];
}

// The build's files as a browser gets them (the gzip copies beside them, which camins-tool serve
// sends), and the served assets that the service worker fetches once the first frame is drawn.
function sizes() {
  let raw = 0;
  let gz = 0;
  const rows = [];
  const names = fs.readdirSync(www).filter((f) => /^camins\.([0-9a-f]+\.)?(js|wasm|data)$/.test(f));
  for (const f of ['camins.html', ...names.sort()]) {
    const bytes = fs.readFileSync(path.join(www, f));
    const copy = path.join(www, f + '.gz');
    const packed = fs.existsSync(copy) ? fs.statSync(copy).size : zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += packed;
    rows.push(`| ${f} | ${(bytes.length / 1e6).toFixed(2)} MB | ${(packed / 1e6).toFixed(2)} MB |`);
  }
  rows.push(`| before the first frame | ${(raw / 1e6).toFixed(2)} MB | ${(gz / 1e6).toFixed(2)} MB |`);
  const served = listFiles(path.join(www, 'assets'));
  const bytes = served.reduce((n, f) => n + fs.statSync(f).size, 0);
  if (served.length) {
    rows.push(`| assets/ (${served.length} files, fetched after the first frame) | ` +
      `${(bytes / 1e6).toFixed(2)} MB | ${(bytes / 1e6).toFixed(2)} MB |`);
  }
  return rows;
}

function listFiles(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? listFiles(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

// The page's own downloads that ended before its first drawn frame, as sent (gzip), in bytes.
function downloadedBeforeFirstFrame() {
  const first = performance.getEntriesByName('camins-first-frame')[0].startTime;
  return performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
    .filter((e) => e.responseEnd <= first).reduce((n, e) => n + e.transferSize, 0);
}

// When the program, the packed assets and the audio were in (ms from the page's start).
function startSteps() {
  const end = (re) => {
    const e = performance.getEntriesByType('resource').find((r) => re.test(r.name));
    return e ? e.responseEnd : NaN;
  };
  return { js: end(/camins\.[0-9a-f.]*js$/), wasm: end(/\.wasm$/), data: end(/\.data$/) };
}

// Wraps the page's frame callbacks before the game starts, to time each one.
function timeFrameCallbacks() {
  const raf = window.requestAnimationFrame.bind(window);
  window.caminsFrameTimes = [];
  window.caminsFrameStarts = [];
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      const start = performance.now();
      cb(t);
      window.caminsFrameTimes.push(performance.now() - start);
      window.caminsFrameStarts.push(start);
    });
}

// Frame callbacks and drawn frames over `ms` of the page, from now on.
async function frames(page, game, ms) {
  await page.evaluate(() => {
    window.caminsFrameTimes = [];
    window.caminsFrameStarts = [];
  });
  const before = (await game.probe('frames')).frames;
  const t0 = Date.now();
  await page.waitForTimeout(ms);
  const times = await page.evaluate(() => window.caminsFrameTimes);
  const starts = await page.evaluate(() => window.caminsFrameStarts);
  const drawn = (await game.probe('frames')).frames - before;
  const gaps = starts.slice(1).map((t, i) => t - starts[i]);
  return { times, drawn, gaps, seconds: (Date.now() - t0) / 1000 };
}

function describe(name, { times, drawn, gaps, seconds }) {
  // The callbacks that drew are the longest ones: a slept one only looks at the clock.
  const sorted = [...times].sort((a, b) => b - a).slice(0, drawn);
  let line = `| ${name} | ${seconds.toFixed(1)} s | ${times.length} | ${drawn} |`;
  if (drawn > 0) {
    line += ` ${percentile(sorted, 0.5).toFixed(2)} | ${percentile(sorted, 0.95).toFixed(2)} | ` +
      `${percentile(sorted, 0.99).toFixed(2)} | ${Math.max(...sorted).toFixed(2)} |`;
  } else {
    line += ' – | – | – | – |';
  }
  line += gaps.length ? ` ${percentile(gaps, 0.5).toFixed(1)} / ${percentile(gaps, 0.95).toFixed(1)} |` : ' – |';
  return line;
}

// A one-finger drag across the page through the DevTools protocol's touch events, while frames are
// timed: the map follows the finger and is drawn again every frame.
async function drag(page, game, from, to, ms) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await page.evaluate(() => {
    window.caminsFrameTimes = [];
    window.caminsFrameStarts = [];
  });
  const before = (await game.probe('frames')).frames;
  const t0 = Date.now();
  await touch('touchStart', from.x, from.y);
  const steps = Math.round(ms / 16);
  for (let i = 1; i <= steps; ++i) {
    const k = i / steps;
    await touch('touchMove', from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k);
    await page.waitForTimeout(16);
  }
  await touch('touchEnd', to.x, to.y);
  const times = await page.evaluate(() => window.caminsFrameTimes);
  const starts = await page.evaluate(() => window.caminsFrameStarts);
  const drawn = (await game.probe('frames')).frames - before;
  return { times, drawn, gaps: starts.slice(1).map((t, i) => t - starts[i]), seconds: (Date.now() - t0) / 1000 };
}

// Waits until the service worker holds every served asset; what it fetched and how long it took.
async function keptInBackground(page, server) {
  const want = listFiles(path.join(www, 'assets')).length;
  if (!want) return '';
  const t0 = Date.now();
  try {
    await harness.waitCached(page, 'camins-media-', want, 60000);
  } catch (e) {
    return `The service worker did not keep the served assets: ${e.message}`;
  }
  const fetched = server.requests().split('\n').filter((l) => / \/assets\/\S+ 200/.test(l));
  const bytes = fetched.reduce((n, l) => n + fs.statSync(path.join(www, l.match(/ \/(assets\/\S+) /)[1])).size, 0);
  return `Fetched after the first frame by the service worker: ${fetched.length} files, ` +
    `${(bytes / 1e6).toFixed(2)} MB, all kept ${((Date.now() - t0) / 1000).toFixed(1)} s after the first frame`;
}

async function main() {
  const chromium = harness.findChromium();
  const server = await harness.startServer(tool, content, www);
  const browser = await harness.launch(chromium);
  const firstFrame = [];
  const runtimeReady = [];
  const menuShown = [];
  const before = [];
  const steps = [];
  let background = '';
  const rows = [];
  let statsLine = '';
  try {
    for (let run = 0; run < RUNS; ++run) {
      const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
      const page = await context.newPage();
      await page.addInitScript(timeFrameCallbacks);
      const game = new harness.GamePage(page, '.');
      await page.goto(server.url + (run === 0 ? '?stats' : ''));
      await page.waitForFunction(() => performance.getEntriesByName('camins-first-frame').length > 0, null, {
        timeout: 30000,
      });
      firstFrame.push(await page.evaluate(() => performance.getEntriesByName('camins-first-frame')[0].startTime));
      runtimeReady.push(await page.evaluate(() => performance.getEntriesByName('camins-runtime-ready')[0].startTime));
      before.push(await page.evaluate(downloadedBeforeFirstFrame));
      steps.push(await page.evaluate(startSteps));
      await game.waitShown('StartButton', 30000);
      menuShown.push(await page.evaluate(() => performance.now()));
      if (run === 0) {
        background = await keptInBackground(page, server);
        rows.push(describe('main menu, still', await frames(page, game, 5000)));
        await game.tap('StartButton');
        rows.push(describe('menu → module cards', await frames(page, game, 2000)));
        await game.tap('ModuleCover_0');
        rows.push(describe('map: loading, opening view, glide to the traveller', await frames(page, game, 8000)));
        await game.waitShown('AccesButton', 30000);
        rows.push(describe('map, still', await frames(page, game, 5000)));
        rows.push(describe('map dragged by one finger', await drag(page, game, { x: 900, y: 500 }, { x: 300, y: 200 }, 4000)));
        await page.waitForTimeout(12000);  // the camera glides back after ten seconds
        await game.tapUntil('AccesButton', 'the quiz', async () => (await game.probe('scenes')).scenes.includes('Quiz'));
        rows.push(describe('quiz: opening, first question', await frames(page, game, 3000)));
        // The game's statistics line comes every 300 drawn frames.
        statsLine = game.console.filter((l) => l.includes('stats: ')).pop() || '';
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.process.kill();
  }
  console.log('Download (what a browser fetches; camins-tool serve sends the gzip copies):\n');
  console.log('| file | size | gzip -9 |\n|---|---|---|');
  console.log(sizes().join('\n'));
  console.log(`\nDownloaded before the first frame (the page's own requests, as sent), ${RUNS} runs: median ` +
    `${(median(before) / 1e6).toFixed(2)} MB`);
  if (background) console.log(background);
  for (const [name, what] of [['js', 'script'], ['wasm', 'program'], ['data', 'packed assets']])
    console.log(`The ${what} downloaded: median ${median(steps.map((s) => s[name])).toFixed(0)} ms`);
  console.log(`Downloaded, compiled and the storage read (main() starts), ${RUNS} runs: median ` +
    `${median(runtimeReady).toFixed(0)} ms, worst ${Math.max(...runtimeReady).toFixed(0)} ms`);
  console.log(`First drawn frame after the page starts loading: median ` +
    `${median(firstFrame).toFixed(0)} ms, worst ${Math.max(...firstFrame).toFixed(0)} ms`);
  console.log(`Main menu shown (its start button on screen): median ${median(menuShown).toFixed(0)} ms, ` +
    `worst ${Math.max(...menuShown).toFixed(0)} ms`);
  console.log('\nFrame times (ms of the browser\'s frame callback, drawn frames only):\n');
  console.log('| scenario | length | callbacks | drawn | p50 | p95 | p99 | max | interval p50 / p95 |\n|---|---|---|---|---|---|---|---|---|');
  console.log(rows.join('\n'));
  if (statsLine) console.log('\ngame: ' + statsLine.replace(/^[a-z]+: /, ''));
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
