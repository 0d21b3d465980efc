// The web build played by touch in headless Chromium: the main menu shows, a module opens with its
// content from the classroom server, a quiz is answered to a perfect score, the tab goes to the
// background (which saves), and the score is still there after the page is reloaded. A screenshot
// of each step goes to OUT_DIR.
//
//   node playthrough.js CAMINS_TOOL WEB_BUILD_DIR CONTENT_DIR OUT_DIR
//
// Exits 77 (skipped) when the web build, Chromium or playwright-core is missing, unless
// CAMINS_WEB_TESTS_REQUIRED=1 (CI), which makes that a failure.
'use strict';

const fs = require('fs');
const path = require('path');

const [tool, www, content, outDir] = process.argv.slice(2);
if (!tool || !www || !content || !outDir) {
  console.error('usage: node playthrough.js CAMINS_TOOL WEB_BUILD_DIR CONTENT_DIR OUT_DIR');
  process.exit(2);
}
const harness = require('./harness');
const chromium = harness.ready(path.join(www, 'camins.html'), 'web build');

// The module the test plays and the quiz it answers: the first map's first point, where the
// traveller starts. Its served content keeps only the text questions, so that the test knows every
// right answer by its text; it is the content of the classroom server, not the packaged default
// (whose first quiz is another).
const MODULE_FOLDER = 'cicle-inicial';
const MAP_SCENE = 'MapCicleInicial';
const MARKER = 'QuizPointUI (1)';

// A copy of the content folder with that quiz's picture-answer questions left out.
function servedContent() {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'camins-web-content-'));
  fs.cpSync(content, dir, { recursive: true });
  const file = path.join(dir, MODULE_FOLDER, 'quizes.txt');
  const layout = JSON.parse(fs.readFileSync(file, 'utf8'));
  const quiz = layout[0][0];
  quiz.questions = quiz.questions.filter((q) => q.answerType === 0);
  quiz.numQuestions = Math.min(quiz.numQuestions, quiz.questions.length);
  fs.writeFileSync(file, JSON.stringify(layout));
  return { dir, quiz };
}

function step(name) {
  console.log(`web tests: ${name}`);
}

// The shown question: a question with a picture has its title in another label.
async function questionTitle(game) {
  for (const name of ['QuestionText', 'QuestionImgText']) {
    const label = await game.probe('label', name);
    if (label.text) return label.text;
  }
  return '';
}

async function waitQuestion(game, what, test, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const title = await questionTitle(game);
    if (test(title)) return title;
    if (Date.now() > end) throw new Error(`waited ${timeoutMs} ms for ${what}; the question reads "${title}"`);
    await game.page.waitForTimeout(100);
  }
}

// Answers every question of the quiz by touching its right answer.
async function answerPerfectly(game, quiz) {
  const answered = new Set();
  for (let n = 1; n <= quiz.numQuestions; ++n) {
    const title = await waitQuestion(game, `question ${n}`, (t) => t && !answered.has(t));
    const question = quiz.questions.find((q) => q.title === title);
    if (!question) throw new Error(`question "${title}" is not in the served quiz`);
    answered.add(title);
    const right = question.answers.find((a) => a.correct === 1).text;
    let target = null;
    for (let k = 0; k < 4 && !target; ++k) {
      const label = await game.probe('label', `TextAnswer_${k}`);
      if (label.text === right) target = `TextAnswer_${k}`;
    }
    if (!target) throw new Error(`no answer reads "${right}" for "${title}"`);
    await game.tap(target);
    if (n === 1) {
      await game.page.waitForTimeout(300);
      await game.screenshot('05-first-answer');
    }
  }
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const served = servedContent();
  const server = await harness.startServer(tool, served.dir, www);
  const browser = await harness.launch(chromium);
  let game;
  try {
    const context = await browser.newContext({
      viewport: { width: 1280, height: 720 },
      deviceScaleFactor: 1,
      hasTouch: true,
    });
    game = new harness.GamePage(await context.newPage(), outDir);

    step('the main menu shows');
    await game.open(server.url);
    await game.waitShown('StartButton', 30000);
    await game.page.waitForTimeout(500);
    await game.screenshot('01-main-menu');

    step('the still menu sleeps, and a touch wakes it');
    await game.page.waitForTimeout(1500);
    const before = (await game.probe('frames')).frames;
    await game.page.waitForTimeout(3000);
    const still = (await game.probe('frames')).frames - before;
    // One look round a second for anything that waits without telling, and no more.
    if (still > 5) throw new Error(`the still main menu drew ${still} frames in 3 s`);

    step('a module opens with its content from the server');
    const start = await game.probe('tap', 'StartButton');
    const asleep = (await game.probe('frames')).frames;
    await game.touch(start);
    await game.page.waitForTimeout(300);
    // The touch's own frames (down, up, what follows), not the once-a-second look.
    if ((await game.probe('frames')).frames - asleep < 2)
      throw new Error('the touch did not wake the frame loop at once');
    await game.tapUntil('ModuleCover_0', 'the map', async () => (await game.probe('scenes')).scenes.includes(MAP_SCENE));
    await game.waitShown('AccesButton', 30000);
    if (!/GET \/cicle-inicial\/quizes\.txt 200/.test(server.requests()))
      throw new Error('the module did not fetch its content from the server:\n' + server.requests());
    await game.page.waitForTimeout(1000);
    await game.screenshot('02-map');

    step('a quiz is answered by touch to a perfect score');
    await game.tapUntil('AccesButton', 'the quiz', async () => (await game.probe('scenes')).scenes.includes('Quiz'));
    // Its questions are the served quiz's: answerPerfectly finds each one there.
    await waitQuestion(game, 'the first question', (t) => t, 10000);
    await game.page.waitForTimeout(800);
    await game.screenshot('03-quiz');
    await answerPerfectly(game, served.quiz);
    await game.waitShown('ResultsBackToMapButton', 20000);
    const score = await game.probe('label', 'ScoreText');
    const perfect = `${served.quiz.numQuestions}/${served.quiz.numQuestions}`;
    if (!score.text || !score.text.includes(perfect))
      throw new Error(`the results read ${JSON.stringify(score)}, not ${perfect}`);
    await game.page.waitForTimeout(1500);
    await game.screenshot('06-results');

    step('back on the map the point has its star; sending the tab to the background saves');
    await game.tapUntil('ResultsBackToMapButton', 'the map', async () => !(await game.probe('scenes')).scenes.includes('Quiz'));
    await game.waitFor('the marker\'s star', 'shown-in', `${MARKER}/Star`, (a) => a.shown, 20000);
    await game.page.waitForTimeout(1000);
    await game.screenshot('07-map-after-quiz');
    // What the browser does when a pupil switches to another app: the page goes hidden.
    const flushes = await game.page.evaluate(() => Module.caminsStorage.flushes);
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await game.page.waitForFunction(
      (n) => Module.caminsStorage.flushes > n && !Module.caminsStorage.busy, flushes, { timeout: 10000 });

    step('after a reload the score is still there');
    await game.page.reload();
    await game.page.waitForFunction(() => window.Module && Module.calledRun === true, null, { timeout: 30000 });
    await game.waitShown('StartButton', 30000);
    await game.tap('StartButton');
    await game.waitShown('ProgressMark', 10000);
    await game.page.waitForTimeout(500);
    await game.screenshot('08-reloaded-menu');
    await game.tapUntil('ModuleCover_0', 'the map', async () => (await game.probe('scenes')).scenes.includes(MAP_SCENE));
    await game.waitFor('the marker\'s star after the reload', 'shown-in', `${MARKER}/Star`, (a) => a.shown, 30000);
    await game.page.waitForTimeout(1000);
    await game.screenshot('09-reloaded-map');

    step('a 4:3 tablet at twice the pixels gets the whole screen');
    const tablet = new harness.GamePage(
      await (await browser.newContext({ viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true })).newPage(),
      outDir);
    await tablet.open(server.url);
    await tablet.waitShown('StartButton', 30000);
    const canvas = await tablet.page.evaluate(() => [canvas.width, canvas.height]);
    if (canvas[0] !== 2048 || canvas[1] !== 1536) throw new Error(`the tablet's canvas is ${canvas}, not 2048,1536`);
    await tablet.tap('StartButton');
    await tablet.waitShown('ModuleCover_0', 10000);
    await tablet.page.waitForTimeout(1000);
    await tablet.screenshot('10-tablet-modules');

    for (const g of [game, tablet])
      if (g.errors.length) throw new Error('errors in the page: ' + g.errors.join('; '));
  } finally {
    if (game) fs.writeFileSync(path.join(outDir, 'console.log'), game.console.join('\n') + '\n');
    fs.writeFileSync(path.join(outDir, 'requests.log'), server.requests());
    await browser.close();
    server.process.kill();
    fs.rmSync(served.dir, { recursive: true, force: true });
  }
}

main().then(
  () => {
    console.log('web tests: 1 passed, 0 failed');
  },
  (e) => {
    console.error('web tests: ' + (e && e.stack ? e.stack : e));
    console.log('web tests: 0 passed, 1 failed');
    process.exit(1);
  },
);
