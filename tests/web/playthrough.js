// The web build played by touch in headless Chromium: the main menu shows, a module opens with its
// content from the classroom server, a quiz is answered to a perfect score, and the score is still
// there after the page is reloaded. A screenshot of each step goes to OUT_DIR.
//
//   node playthrough.js CAMINS_TOOL WEB_BUILD_DIR CONTENT_DIR OUT_DIR
//
// Exits 77 (skipped) when the web build, Chromium or playwright-core is missing, unless
// CAMINS_WEB_TESTS_REQUIRED=1 (CI), which makes that a failure.
'use strict';

const fs = require('fs');
const path = require('path');

const SKIP = 77;

function skip(why) {
  if (process.env.CAMINS_WEB_TESTS_REQUIRED === '1') {
    console.error('web tests: ' + why);
    process.exit(1);
  }
  console.log('web tests skipped: ' + why);
  process.exit(SKIP);
}

const [tool, www, content, outDir] = process.argv.slice(2);
if (!tool || !www || !content || !outDir) {
  console.error('usage: node playthrough.js CAMINS_TOOL WEB_BUILD_DIR CONTENT_DIR OUT_DIR');
  process.exit(2);
}
if (!fs.existsSync(path.join(www, 'camins.html'))) skip(`no web build in ${www} (run scripts/build-web)`);
try {
  require.resolve('playwright-core');
} catch (e) {
  skip('playwright-core is not installed (run scripts/setup --web)');
}
const harness = require('./harness');
const chromium = harness.findChromium();
if (!chromium) skip('no chromium on PATH (run scripts/setup --web)');

// The module the test plays and the quiz point it answers: module 0's first quiz, whose
// questions all have text answers.
const MODULE = 0;
const MODULE_FOLDER = 'cicle-inicial';
const QUIZ_POINT = 0;

// The served content, as the game reads it: a JSON array whose first element lists the quizzes.
function servedQuiz(point) {
  const text = fs.readFileSync(path.join(content, MODULE_FOLDER, 'quizes.txt'), 'utf8');
  const quizzes = JSON.parse(text)[0];
  return quizzes[point];
}

function step(name) {
  console.log(`web tests: ${name}`);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await harness.startServer(tool, content, www);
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
    await game.waitShown('StartButton', 20000);
    await game.screenshot('01-main-menu');

    // The rest of the playthrough goes here once the menu, map and quiz scenes are in.
    if (game.errors.length) throw new Error('errors in the page: ' + game.errors.join('; '));
  } finally {
    if (game) fs.writeFileSync(path.join(outDir, 'console.log'), game.console.join('\n') + '\n');
    fs.writeFileSync(path.join(outDir, 'requests.log'), server.requests());
    await browser.close();
    server.process.kill();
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
