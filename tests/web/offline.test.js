// The web build as a tablet app in headless Chromium: installable; once opened with the classroom
// server there, it opens and plays with the server gone (a module fetched before plays the
// content it got, pictures included; one never fetched plays the packaged default, whose pictures
// and sounds, served beside the page, the worker fetched after the first frame); and when the
// server comes back with new content and a new build, the next start runs both, the progress kept.
//
//   node offline.test.js CAMINS_TOOL WEB_BUILD_DIR EMCC_OUTPUT_DIR CONTENT_DIR OUT_DIR
//
// EMCC_OUTPUT_DIR holds the page, script, program and assets as emcc made them, and the served
// assets: the test makes a second build from them with scripts/web-package. Skipped (77) like playthrough.js when the web
// build or the browser is missing.
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [tool, www, emccOut, content, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node offline.test.js CAMINS_TOOL WEB_BUILD_DIR EMCC_OUTPUT_DIR CONTENT_DIR OUT_DIR');
  process.exit(2);
}
const harness = require('./harness');
const chromium = harness.ready(path.join(www, 'sw.js'), 'web build with its service worker');

const MODULES = [
  { folder: 'cicle-inicial', scene: 'MapCicleInicial', cover: 'ModuleCover_0' },
  { folder: 'cicle-mitja', scene: 'MapCicleMitja', cover: 'ModuleCover_1' },
];
// Shown with the first module's question, so that its download is kept too.
const PICTURE = 'cicle-inicial/pictures/comptar-3-pomes.png';
// A packaged default's sound and picture, served beside the page rather than packed.
const PACKAGED = ['assets/resources/cicle-inicial/sounds/ca-quant-fan-2-mes-2-d293eb86.mp3',
                  'assets/resources/cicle-inicial/pictures/poma.png'];

// The served question of the first quiz of module `m` in content round `round`: no other content
// has it.
function served(round, m) {
  return `Pregunta ${round} del servidor, mòdul ${m}`;
}

// A copy of the content folder whose modules' first quizzes ask one question of this round.
function contentFolder(round) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'camins-web-offline-'));
  fs.cpSync(content, dir, { recursive: true });
  MODULES.forEach((module, m) => {
    const file = path.join(dir, module.folder, 'quizes.txt');
    const layout = JSON.parse(fs.readFileSync(file, 'utf8'));
    layout[0][0].numQuestions = 1;
    layout[0][0].questions = [{
      title: served(round, m), image: m === 0 ? PICTURE : '', audio: '', numAnswers: 2, answerType: 0,
      timer: 0, answers: [{ text: 'Sí', correct: 1, image: '' }, { text: 'No', correct: 0, image: '' }],
    }];
    fs.writeFileSync(file, JSON.stringify(layout));
  });
  return dir;
}

// The same game built again: one line more in its script, so that another build's name and a
// script that says which build it is.
function newBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'camins-web-build-'));
  fs.mkdirSync(path.join(dir, 'from'));
  for (const f of ['camins.html', 'camins.js', 'camins.wasm', 'camins.data'])
    fs.copyFileSync(path.join(emccOut, f), path.join(dir, 'from', f));
  if (fs.existsSync(path.join(emccOut, 'assets')))
    fs.cpSync(path.join(emccOut, 'assets'), path.join(dir, 'from', 'assets'), { recursive: true });
  fs.appendFileSync(path.join(dir, 'from', 'camins.js'), '\nwindow.caminsTestBuild = 2;\n');
  execFileSync(path.join(__dirname, '../../scripts/web-package'), [path.join(dir, 'from'), path.join(dir, 'www')]);
  return { dir, www: path.join(dir, 'www') };
}

function buildOf(dir) {
  return fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/^const BUILD = '([0-9a-f]+)';/m)[1];
}

function buildFiles(dir) {
  return fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/^const BUILD_FILES = '([^']*)'/m)[1].split(' ');
}

function step(name) {
  console.log(`web offline: ${name}`);
}

async function question(game) {
  for (const name of ['QuestionText', 'QuestionImgText']) {
    const label = await game.probe('label', name);
    if (label.text) return label.text;
  }
  return '';
}

async function waitQuestion(game, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const title = await question(game);
    if (title) return title;
    if (Date.now() > end) throw new Error(`no question shown in ${timeoutMs} ms`);
    await game.page.waitForTimeout(100);
  }
}

// From the main menu into module m's map, then into the quiz of its first point; the question.
async function openQuiz(game, m) {
  const module = MODULES[m];
  await game.waitShown('StartButton', 30000);
  await game.tap('StartButton');
  await game.tapUntil(module.cover, 'the map', async () => (await game.probe('scenes')).scenes.includes(module.scene));
  await game.waitShown('AccesButton', 30000);
  await game.tapUntil('AccesButton', 'the quiz', async () => (await game.probe('scenes')).scenes.includes('Quiz'));
  return waitQuestion(game);
}

// Answers the served question right, goes back to the map and saves as going to the background does.
async function answerAndSave(game) {
  let target = null;
  for (let k = 0; k < 4 && !target; ++k)
    if ((await game.probe('label', `TextAnswer_${k}`)).text === 'Sí') target = `TextAnswer_${k}`;
  if (!target) throw new Error('no answer reads "Sí"');
  await game.tap(target);
  await game.waitShown('ResultsBackToMapButton', 20000);
  await game.tapUntil('ResultsBackToMapButton', 'the map', async () => !(await game.probe('scenes')).scenes.includes('Quiz'));
  await game.waitFor('the first point\'s star', 'shown-in', 'QuizPointUI (1)/Star', (a) => a.shown, 20000);
  const flushes = await game.page.evaluate(() => Module.caminsStorage.flushes);
  await game.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await game.page.waitForFunction(
    (n) => Module.caminsStorage.flushes > n && !Module.caminsStorage.busy, flushes, { timeout: 10000 });
}

// A fresh start of the page, as a pupil's next tap on the app's icon.
async function restart(game, url) {
  game.console.length = 0;
  await game.page.goto(url);
  await game.page.waitForFunction(() => window.Module && Module.calledRun === true, null, { timeout: 30000 });
}

function expect(what, ok) {
  if (!ok) throw new Error(what);
}

async function main() {
  const started = Date.now();
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const first = contentFolder(1);
  const second = contentFolder(2);
  const build2 = newBuild();
  let server = await harness.startServer(tool, first, www);
  const url = server.url;
  const port = Number(new URL(url).port);
  const requests = [];
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'camins-web-profile-'));
  const context = await harness.launchProfile(chromium, profile,
    { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true });
  let game;
  try {
    game = new harness.GamePage(context.pages()[0] || (await context.newPage()), outDir);

    step('online, the page installs its service worker and is installable');
    await game.open(server.url);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    const cdp = await context.newCDPSession(game.page);
    const manifest = await cdp.send('Page.getAppManifest');
    expect(`the manifest has errors: ${JSON.stringify(manifest.errors)}`, manifest.errors.length === 0);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    expect(`not installable: ${JSON.stringify(installabilityErrors)}`, installabilityErrors.length === 0);

    step('online, the first module plays the served content and its score is saved');
    expect('the served question', (await openQuiz(game, 0)) === served(1, 0));
    await game.page.waitForTimeout(1000);
    await game.screenshot('01-online-quiz');
    expect('the picture was fetched', server.requests().includes(`GET /${PICTURE} 200`));
    await answerAndSave(game);

    step('the worker keeps the packaged defaults\' served pictures and sounds');
    const media = fs.readFileSync(path.join(www, 'sw.js'), 'utf8').match(/^const MEDIA = '([^']*)'/m)[1].split(' ');
    expect('the worker names the packaged media', PACKAGED.every((f) => media.includes(f)));
    await harness.waitCached(game.page, 'camins-media-', media.length, 60000);

    step('with the server gone the app opens and the fetched module plays its content');
    requests.push(server.requests());
    server.process.kill();
    await new Promise((resolve) => server.process.on('exit', resolve));
    server = null;
    await restart(game, url);
    await game.waitShown('StartButton', 30000);
    await game.screenshot('02-offline-menu');
    expect('the offline question', (await openQuiz(game, 0)) === served(1, 0));
    await game.page.waitForTimeout(1000);
    await game.screenshot('03-offline-quiz');
    const offline = game.console.join('\n');
    expect(`the content came from the worker, not the game's own copy:\n${offline}`,
      !/Couldn't connect to server for [^ ]*cicle-inicial|content last downloaded/.test(offline));
    expect(`the picture came from the worker:\n${offline}`, !offline.includes(`picture ${PICTURE}`));

    step('with the server gone the packaged defaults\' media come from the worker');
    for (const f of PACKAGED) {
      const got = await game.page.evaluate(async (url) => {
        const response = await fetch(url);
        return { status: response.status, bytes: (await response.arrayBuffer()).byteLength };
      }, f);
      expect(`${f} offline: ${JSON.stringify(got)}`,
        got.status === 200 && got.bytes === fs.statSync(path.join(www, f)).size);
    }

    step('with the server gone a module never fetched plays the packaged default');
    await restart(game, url);
    const other = await openQuiz(game, 1);
    expect(`the second module plays "${other}"`, other !== served(1, 1));
    expect('the failed download is logged once',
      game.console.filter((l) => l.includes(`Couldn't connect to server for ${url}cicle-mitja/quizes.txt`)).length === 1);
    await game.screenshot('04-offline-default');

    step('the server back with new content and a new build: the next start runs both');
    server = await harness.startServer(tool, second, build2.www, port);
    await restart(game, url);
    expect('the new build runs', (await game.page.evaluate(() => window.caminsTestBuild)) === 2);
    await game.waitShown('StartButton', 30000);
    await game.tap('StartButton');
    await game.waitShown('ProgressMark', 10000);
    await game.screenshot('05-new-build-menu');
    await game.tapUntil(MODULES[0].cover, 'the map', async () => (await game.probe('scenes')).scenes.includes(MODULES[0].scene));
    await game.waitFor('the star kept across the update', 'shown-in', 'QuizPointUI (1)/Star', (a) => a.shown, 30000);
    await game.tapUntil('AccesButton', 'the quiz', async () => (await game.probe('scenes')).scenes.includes('Quiz'));
    expect('the new content', (await waitQuestion(game)) === served(2, 0));
    await game.screenshot('06-new-content');
    // The new build's worker is installed with the whole of its build kept. It takes over, and
    // clears the old build's files away, once the old worker has nothing in hand: in some runs
    // that has taken minutes, so the takeover is waited for a while and reported, not required.
    const want = 'camins-build-' + buildOf(build2.www);
    await harness.waitInPage(game.page, `the new build's worker installed with ${want}`, async (args) => {
      const [name, count] = args;
      const registration = await navigator.serviceWorker.getRegistration();
      const worker = registration && (registration.waiting || registration.active);
      if (!worker || !worker.scriptURL.endsWith('/sw.js') || !(await caches.has(name))) return false;
      return (await (await caches.open(name)).keys()).length === count;
    }, [want, buildFiles(build2.www).length], 30000);
    const takeover = Date.now();
    const tookOver = await game.page.evaluate(async (name) => {
      for (let i = 0; i < 100; ++i) {
        const builds = (await caches.keys()).filter((k) => k.startsWith('camins-build-'));
        if (builds.length === 1 && builds[0] === name) return true;
        await new Promise((r) => setTimeout(r, 100));
      }
      return false;
    }, want);
    console.log(tookOver ? `web offline: the new build took over in ${((Date.now() - takeover) / 1000).toFixed(1)} s`
                         : 'web offline: the new build is installed and waits for the old worker to be free');

    expect('errors in the page: ' + game.errors.join('; '), game.errors.length === 0);
    console.log(`web offline: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  } finally {
    if (game) fs.writeFileSync(path.join(outDir, 'console.log'), game.console.join('\n') + '\n');
    if (server) requests.push(server.requests());
    fs.writeFileSync(path.join(outDir, 'requests.log'), requests.join('\n'));
    await context.close();
    if (server) server.process.kill();
    for (const dir of [first, second, build2.dir, profile]) fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().then(
  () => console.log('web offline: 1 passed, 0 failed'),
  (e) => {
    console.error('web offline: ' + (e && e.stack ? e.stack : e));
    console.log('web offline: 0 passed, 1 failed');
    process.exit(1);
  },
);
