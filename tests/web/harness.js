// The browser side of the web build's tests: camins-tool serving the build beside the content,
// Debian's Chromium driven headless with touch, and the game's probe for where to touch.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

// Chromium as the system has it: the first of these names on PATH.
function findChromium() {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) {
        // not here
      }
    }
  }
  return null;
}

// Ends the run as skipped (77), or as failed when CAMINS_WEB_TESTS_REQUIRED=1 (CI, once the web
// build succeeded), saying why.
function skip(why) {
  if (process.env.CAMINS_WEB_TESTS_REQUIRED === '1') {
    console.error('web tests: ' + why);
    process.exit(1);
  }
  console.log('web tests skipped: ' + why);
  process.exit(77);
}

// What every browser test needs: `built` (a file of the web build, named by `what`), the test
// driver and Chromium; skips without one of them, else gives Chromium's path.
function ready(built, what) {
  if (!fs.existsSync(built)) skip(`no ${what} in ${path.dirname(built)} (run scripts/build-web)`);
  return browserReady();
}

// The test driver and Chromium alone, for a test of a page that is not the web build.
function browserReady() {
  try {
    require.resolve('playwright-core');
  } catch (e) {
    skip('playwright-core is not installed (run scripts/setup --web)');
  }
  const chromium = findChromium();
  if (!chromium) skip('no chromium on PATH (run scripts/setup --web)');
  return chromium;
}

// Starts `camins-tool serve CONTENT --web WWW` on a free loopback port (or on `port`, to come
// back at the same address); resolves to the address.
function startServer(tool, content, www, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn(tool, ['serve', content, '--web', www, '--port', String(port)], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error('camins-tool serve did not start: ' + err)), 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = out.match(/^The game: (http:\/\/[^ ]+\/) /m);
      if (m) {
        clearTimeout(timer);
        resolve({ url: m[1], process: server, requests: () => out });
      }
    });
    server.stderr.on('data', (chunk) => (err += chunk));
    server.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error('camins-tool serve ended with ' + code + ': ' + err));
    });
  });
}

function launchOptions(chromium) {
  const args = [
    // SwiftShader's WebGL, the only one a machine without a GPU has.
    '--enable-unsafe-swiftshader',
    '--use-angle=swiftshader',
    '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium's sandbox refuses to start as root; it stays on for everyone else.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: chromium, headless: true, args };
}

async function launch(chromium) {
  const { chromium: driver } = require('playwright-core');
  return driver.launch(launchOptions(chromium));
}

// A browser with a profile in `dir`, as a tablet's own (not a private window, where nothing can
// be installed); resolves to its one context, with `options` as newContext takes them.
async function launchProfile(chromium, dir, options) {
  const { chromium: driver } = require('playwright-core');
  return driver.launchPersistentContext(dir, { ...launchOptions(chromium), ...options });
}

// Polls `fn(arg)` in the page until it resolves to a true value. (waitForFunction would take the
// promise of an async function for a true value at once.)
async function waitInPage(page, what, fn, arg, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    if (await page.evaluate(fn, arg)) return;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}`);
    await page.waitForTimeout(250);
  }
}

// Waits until the page's caches hold a cache named with `prefix` of at least `count` entries.
function waitCached(page, prefix, count, timeoutMs) {
  return waitInPage(page, `${count} entries in a cache ${prefix}*`, async ([p, n]) => {
    for (const name of await caches.keys())
      if (name.startsWith(p) && (await (await caches.open(name)).keys()).length >= n) return true;
    return false;
  }, [prefix, count], timeoutMs);
}

// One page of the game in a browser context (the context keeps its IndexedDB across reloads).
class GamePage {
  constructor(page, outDir) {
    this.page = page;
    this.outDir = outDir;
    this.console = [];
    this.errors = [];
    page.on('console', (m) => this.console.push(m.type() + ': ' + m.text()));
    page.on('pageerror', (e) => this.errors.push(e.message));
  }

  async open(url) {
    await this.page.goto(url);
    await this.page.waitForFunction(() => window.Module && Module.calledRun === true, null, {
      timeout: 30000,
    });
  }

  // The game's answer to one question (src/app/web/WebProbe.cpp).
  probe(op, arg = '') {
    return this.page.evaluate(
      ([o, a]) => {
        const p = Module.ccall('camins_probe', 'number', ['string', 'string'], [o, a]);
        const text = Module.UTF8ToString(p);
        Module._camins_probe_free(p);
        return JSON.parse(text);
      },
      [op, arg],
    );
  }

  // Polls until `test(answer)` holds; fails with the last answer and what the screen showed.
  async waitFor(what, op, arg, test, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await this.probe(op, arg);
      if (test(last)) return last;
      if (Date.now() > end) {
        const labels = await this.probe('labels');
        const scenes = await this.probe('scenes');
        throw new Error(
          `waited ${timeoutMs} ms for ${what}: last answer ${JSON.stringify(last)}; ` +
            `scenes ${scenes.scenes}; labels ${labels.labels}`,
        );
      }
      await this.page.waitForTimeout(100);
    }
  }

  waitShown(name, timeoutMs) {
    return this.waitFor(`"${name}" shown`, 'shown', name, (a) => a.shown, timeoutMs);
  }

  waitText(text, timeoutMs) {
    return this.waitFor(`a label "${text}"`, 'text', text, (a) => a.shown, timeoutMs);
  }

  // Touches the page where the game would be touched: the game's pixels are the canvas's drawing
  // buffer, which the page scales into the canvas's box.
  async touch(point) {
    const box = await this.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { left: r.left, top: r.top, sx: r.width / c.width, sy: r.height / c.height };
    });
    await this.page.touchscreen.tap(box.left + point.x * box.sx, box.top + point.y * box.sy);
  }

  // Touches the first shown object of that name, once it is there and has stopped moving (a
  // panel sliding in, a bubble following the camera).
  async tap(name, timeoutMs = 15000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
      const p = await this.waitFor(`"${name}" on the screen`, 'tap', name, (a) => 'x' in a,
                                   Math.max(1000, end - Date.now()));
      if (last && Math.abs(p.x - last.x) < 2 && Math.abs(p.y - last.y) < 2) return this.touch(p);
      if (Date.now() > end) throw new Error(`"${name}" kept moving for ${timeoutMs} ms`);
      last = p;
      await this.page.waitForTimeout(250);
    }
  }

  // Taps until `done` holds: a touch that lands while the game is still busy with the last one
  // (a scene that loads) is tried again.
  async tapUntil(name, what, done, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      await this.tap(name, Math.max(1000, end - Date.now()));
      // Once it has gone from the screen the touch was taken: only wait then.
      const until = Date.now() + 5000;
      while (Date.now() < until || !('x' in (await this.probe('tap', name)))) {
        if (await done()) return;
        if (Date.now() > end) throw new Error(`tapping "${name}" never led to ${what}`);
        await this.page.waitForTimeout(100);
      }
    }
  }

  async tapText(text, timeoutMs) {
    const p = await this.waitFor(`a label "${text}" on the screen`, 'tap-text', text, (a) => 'x' in a, timeoutMs);
    await this.touch(p);
  }

  async screenshot(name) {
    const file = path.join(this.outDir, name + '.png');
    await this.page.screenshot({ path: file });
    return file;
  }
}

module.exports = { findChromium, skip, ready, browserReady, startServer, launch, launchProfile, GamePage, waitInPage, waitCached, execFileSync };
