// Figures of the web build in headless Chromium over loopback, for bench/README.md: the download
// (gzip), the time from the page's start to the first drawn frame and to the shown main menu, and
// frame times while the game draws (the browser's frame callbacks, and the game's own split).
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

function sizes() {
  let raw = 0;
  let gz = 0;
  const rows = [];
  for (const f of ['camins.html', 'camins.js', 'camins.wasm', 'camins.data']) {
    const bytes = fs.readFileSync(path.join(www, f));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gz += packed;
    rows.push(`| ${f} | ${(bytes.length / 1e6).toFixed(2)} MB | ${(packed / 1e6).toFixed(2)} MB |`);
  }
  rows.push(`| all | ${(raw / 1e6).toFixed(2)} MB | ${(gz / 1e6).toFixed(2)} MB |`);
  return rows;
}

// Wraps the page's frame callbacks before the game starts, to time each one.
function timeFrameCallbacks() {
  const raf = window.requestAnimationFrame.bind(window);
  window.caminsFrameTimes = [];
  window.requestAnimationFrame = (cb) =>
    raf((t) => {
      const start = performance.now();
      cb(t);
      window.caminsFrameTimes.push(performance.now() - start);
    });
}

async function main() {
  const chromium = harness.findChromium();
  const server = await harness.startServer(tool, content, www);
  const browser = await harness.launch(chromium);
  const firstFrame = [];
  const menuShown = [];
  let frameTimes = [];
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
      await game.waitShown('StartButton', 30000);
      menuShown.push(await page.evaluate(() => performance.now()));
      if (run === 0) {
        // Ten seconds of the menu, then the game's own statistics line.
        await page.waitForTimeout(10000);
        frameTimes = await page.evaluate(() => window.caminsFrameTimes);
        statsLine = game.console.filter((l) => l.includes('stats: ')).pop() || '';
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.process.kill();
  }
  const drawn = frameTimes.filter((t) => t > 0.2);
  console.log('Download (what a browser fetches; camins-tool serve sends the gzip copies):\n');
  console.log('| file | size | gzip -9 |\n|---|---|---|');
  console.log(sizes().join('\n'));
  console.log(`\nFirst drawn frame after the page starts loading, ${RUNS} runs: median ` +
    `${median(firstFrame).toFixed(0)} ms, worst ${Math.max(...firstFrame).toFixed(0)} ms`);
  console.log(`Main menu shown (its start button on screen): median ${median(menuShown).toFixed(0)} ms, ` +
    `worst ${Math.max(...menuShown).toFixed(0)} ms`);
  console.log(`\nFrame callbacks over 10 s of the main menu: ${frameTimes.length}, of which ${drawn.length} drew ` +
    `(the others slept: nothing changed)`);
  if (drawn.length) {
    console.log(`drawn frames: p50 ${percentile(drawn, 0.5).toFixed(2)} ms, p95 ${percentile(drawn, 0.95).toFixed(2)} ms, ` +
      `p99 ${percentile(drawn, 0.99).toFixed(2)} ms, max ${Math.max(...drawn).toFixed(2)} ms`);
  }
  if (statsLine) console.log('game: ' + statsLine.replace(/^[a-z]+: /, ''));
}

main().catch((e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
