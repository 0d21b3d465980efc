// The desktop's end-to-end playthrough (tests/e2e/playthrough.camins, then playthrough-reset.camins)
// played by the web build in headless Chromium against the same test content, with the same checks
// of the save file, which here lives in the browser's storage and comes back after the reload.
//
//   node e2e.test.js CAMINS_TOOL WEB_BUILD_DIR E2E_DIR FIXTURES_DIR OUT_DIR
//
// Skipped (77) like playthrough.js when the web build or the browser is missing.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [tool, www, e2e, fixtures, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node e2e.test.js CAMINS_TOOL WEB_BUILD_DIR E2E_DIR FIXTURES_DIR OUT_DIR');
  process.exit(2);
}
const harness = require('./harness');
const chromium = harness.ready(path.join(www, 'camins.html'), 'web build');

// The desktop test's options: the same seed, and a fixed frame time.
const OPTIONS = 'seed=11&fixed-dt=0.0166667';

// The content server's folder: the test quizzes as the first module's, and the two scripts.
function contentFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'camins-web-e2e-'));
  fs.mkdirSync(path.join(dir, 'cicle-inicial'));
  execFileSync(tool, ['content', 'pack', path.join(fixtures, 'content/e2e-quizes.json'),
    path.join(dir, 'cicle-inicial/quizes.txt')]);
  for (const s of ['playthrough.camins', 'playthrough-reset.camins'])
    fs.copyFileSync(path.join(e2e, s), path.join(dir, s));
  return dir;
}

// Plays one script in the page and returns the save file as camins-tool reads it.
async function play(page, lines, url, script, name) {
  lines.length = 0;
  await page.goto(`${url}?script=${script}&${OPTIONS}`);
  const end = Date.now() + 240000;
  let status = null;
  while (status === null) {
    const done = lines.find((l) => l.includes('camins: the script ended with status '));
    if (done) status = Number(done.split('status ')[1]);
    else if (Date.now() > end) throw new Error(`${script} did not end:\n${lines.slice(-30).join('\n')}`);
    else await page.waitForTimeout(200);
  }
  fs.writeFileSync(path.join(outDir, name + '.log'), lines.join('\n') + '\n');
  // The script's screenshots, from the page's memory.
  const shots = await page.evaluate(() =>
    FS.readdir('/').filter((f) => f.endsWith('.png')).map((f) => [f, Array.from(FS.readFile('/' + f))]));
  for (const [f, bytes] of shots) fs.writeFileSync(path.join(outDir, f), Buffer.from(bytes));
  if (status !== 0) throw new Error(`${script} ended with status ${status}:\n${lines.slice(-30).join('\n')}`);
  // Quitting saved; the save must reach the browser's storage before the page goes.
  await page.waitForFunction(() => Module.caminsStorage.flushes > 0 && !Module.caminsStorage.busy, null,
    { timeout: 10000 });
  const save = await page.evaluate(() => Array.from(FS.readFile('/camins/data.sav')));
  const file = path.join(outDir, name + '.sav');
  fs.writeFileSync(file, Buffer.from(save));
  return JSON.parse(execFileSync(tool, ['save', 'show', file], { encoding: 'utf8' }));
}

function expectEqual(what, got, want) {
  if (JSON.stringify(got) !== JSON.stringify(want))
    throw new Error(`${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const content = contentFolder();
  const server = await harness.startServer(tool, content, www);
  const browser = await harness.launch(chromium);
  try {
    const page = await (await browser.newContext({ viewport: { width: 1280, height: 720 } })).newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));

    const save = await play(page, lines, server.url, 'playthrough.camins', 'playthrough');
    if (!/GET \/cicle-inicial\/quizes\.txt 200/.test(server.requests()))
      throw new Error('the game never fetched the module\'s quizzes');
    // Point ids count from 0: "QuizPointUI (2)" is point 1.
    expectEqual('position of the first module', save.playerPoint[0], 1);
    expectEqual('first scores of the first module', save.nCorrectAnswers.slice(0, 3), [3, 3, 0]);
    expectEqual('progress', save.haveProgress, [true, false, false]);
    expectEqual('time limit', save.timeLimit, false);

    // The page again, as a pupil's next visit: the progress comes back from the browser's storage,
    // and the module is started again from delete mode.
    const reset = await play(page, lines, server.url, 'playthrough-reset.camins', 'playthrough-reset');
    expectEqual('position after the reset', reset.playerPoint, [0, -1, -1]);
    expectEqual('scores after the reset', reset.nCorrectAnswers.filter((n) => n !== 0), []);
    expectEqual('progress after the reset', reset.haveProgress, [false, false, false]);
    expectEqual('time limit after the reset', reset.timeLimit, false);
  } finally {
    fs.writeFileSync(path.join(outDir, 'requests.log'), server.requests());
    await browser.close();
    server.process.kill();
    fs.rmSync(content, { recursive: true, force: true });
  }
}

main().then(
  () => console.log('web e2e: 1 passed, 0 failed'),
  (e) => {
    console.error('web e2e: ' + (e && e.stack ? e.stack : e));
    console.log('web e2e: 0 passed, 1 failed');
    process.exit(1);
  },
);
