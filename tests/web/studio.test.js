// The teacher studio in headless Chromium, used by mouse and keyboard only: a module started from
// empty, the other points filled from a spreadsheet, a question with an uploaded picture and a
// spoken sound, a checker problem seen beside its field and mended, the module published; then the
// desktop game, headless against the same server, downloads the module and plays the new quiz.
//
//   node studio.test.js CAMINS_TOOL CAMINS PICTURE.png OUT_DIR
//
// Skipped (77) when the browser or its driver is missing.
'use strict';

const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [tool, game, picture, outDir] = process.argv.slice(2).map((a) => path.resolve(a));
if (!outDir) {
  console.error('usage: node studio.test.js CAMINS_TOOL CAMINS PICTURE.png OUT_DIR');
  process.exit(2);
}
const harness = require('./harness');
const chromium = harness.browserReady();

const SUBJECTS = ['Mates', 'Llengua', 'Medi', 'Anglès', 'Castellà'];

function startStudio(served, keyFile) {
  return new Promise((resolve, reject) => {
    const server = spawn(tool, ['serve', served, '--studio', '--studio-key-file', keyFile, '--port', '0'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error('the studio did not start: ' + err)), 10000);
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const content = out.match(/^Serving .* at (http:\/\/[^ ]+\/) /m);
      const link = out.match(/^Teacher studio .*: (http:\/\/\S+#key=[0-9a-f]+)$/m);
      if (content && link) {
        clearTimeout(timer);
        resolve({ url: content[1], link: link[1], process: server, log: () => out });
      }
    });
    server.stderr.on('data', (chunk) => (err += chunk));
    server.on('exit', (code) => reject(new Error('the studio ended with ' + code + ': ' + err)));
  });
}

// Points 2 to 22, one question each, as a teacher's spreadsheet has them.
function sheet(dir) {
  const rows = ['punt,materia,titol,preguntes_per_partida,pregunta,correcta,incorrecta1'];
  for (let k = 2; k <= 22; k++) rows.push(`${k},${SUBJECTS[(k - 1) % 5]},Punt ${k},1,Pregunta del punt ${k},Sí,No`);
  const file = path.join(dir, 'punts.csv');
  fs.writeFileSync(file, rows.join('\r\n') + '\r\n');
  return file;
}

async function typeInto(page, locator, text) {
  await locator.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'camins-studio-'));
  const served = path.join(work, 'content');
  fs.mkdirSync(served);
  const studio = await startStudio(served, path.join(work, 'key', 'studio-key'));
  const browser = await harness.launch(chromium);
  const errors = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('dialog', (d) => d.accept());
    await page.goto(studio.link);
    // The key leaves the address bar at once.
    await page.waitForFunction(() => !location.hash);

    await page.getByRole('button', { name: /Cicle inicial/ }).click();
    await page.getByRole('button', { name: 'Comença de zero' }).click();
    await page.getByText('Hi ha 22 problemes').waitFor();
    await page.getByLabel('Importa (JSON o CSV):').setInputFiles(sheet(work));
    await page.getByText('Hi ha 1 problema').waitFor();

    // Point 1: one question a play, and a question with a picture, a spoken sound and two answers.
    await page.getByRole('button', { name: /^Punt 1 · / }).click();
    await typeInto(page, page.getByLabel('Preguntes per partida', { exact: true }), '1');
    await page.getByRole('button', { name: 'Afegeix la pregunta' }).click();
    await typeInto(page, page.getByLabel('Text de la pregunta', { exact: true }), 'Quina fruita és?');
    await page.getByLabel('Imatge de la pregunta', { exact: true }).setInputFiles(picture);
    await page.getByRole('img', { name: 'Imatge de la pregunta actual' }).waitFor();
    await page.getByRole('button', { name: /^Llegeix-ho/ }).click();
    await page.getByLabel('So de la pregunta').first().waitFor();
    await typeInto(page, page.getByLabel('Text de la resposta 1', { exact: true }), 'Poma');
    await page.keyboard.press('Tab');

    // The second answer is still empty: the checker says so beside it.
    const second = page.getByLabel('Text de la resposta 2', { exact: true });
    const beside = page.locator('#' + (await second.getAttribute('aria-describedby')));
    await beside.getByText('resposta de text sense text').waitFor();
    check((await second.getAttribute('aria-invalid')) === 'true', 'the empty answer is not marked');
    await page.screenshot({ path: path.join(outDir, 'studio-problem.png'), fullPage: false });
    await typeInto(page, second, 'Pera');
    await page.getByText('Cap problema: es pot publicar.').waitFor();
    check((await second.getAttribute('aria-invalid')) === 'false', 'the mended answer is still marked');

    // The game's own drawing of the question.
    await page.getByRole('button', { name: 'Mostra com es veurà al joc' }).click();
    await page.getByRole('img', { name: 'La pregunta 1 del punt 1 tal com la dibuixa el joc' }).waitFor({ timeout: 60000 });

    // The right answer by keyboard: the first answer's radio, chosen with Space.
    await page.getByLabel('La resposta 1 és la correcta').focus();
    await page.keyboard.press('Space');
    await page.getByRole('button', { name: 'Publica', exact: true }).focus();
    await page.keyboard.press('Enter');
    await page.getByRole('status').filter({ hasText: 'Publicat' }).waitFor();
    await page.getByRole('button', { name: 'Tanca' }).click();
    await page.getByRole('img', { name: 'Imatge de la pregunta actual' }).scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(outDir, 'studio.png'), fullPage: false });
    // The README's picture: the module's points and the new question, from the top of the page.
    await page.setViewportSize({ width: 1280, height: 1000 });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.screenshot({ path: path.join(outDir, 'studio-top.png'), fullPage: false });
    check(errors.length === 0, 'page errors: ' + errors.join('; '));

    // What the tablets get: the server layout, read as the game reads it.
    const published = path.join(served, 'cicle-inicial', 'quizes.txt');
    const split = JSON.parse(execFileSync(tool, ['content', 'split', published]).toString());
    const q = split.quizes[0].questions[0];
    check(q.title === 'Quina fruita és?', 'published question: ' + JSON.stringify(q));
    check(/^cicle-inicial\/pictures\/studio-[0-9a-f]{16}\.png$/.test(q.image), 'picture address ' + q.image);
    check(/^cicle-inicial\/sounds\/ca-quina-fruita-es-[0-9a-f]{8}\.mp3$/.test(q.audio), 'sound address ' + q.audio);
    check(q.answers.map((a) => a.text + a.correct).join() === 'Poma1,Pera0', 'answers ' + JSON.stringify(q.answers));

    // The desktop game plays it from the same server.
    const script = path.join(outDir, 'play.camins');
    fs.writeFileSync(script, [
      'wait-until scene MainMenu timeout 20', 'tap StartButton', 'tap ModuleCover_0',
      'wait-until shown AccesButton timeout 20', 'tap AccesButton', 'wait-until scene Quiz timeout 10',
      'wait-until text "Quina fruita és?"', 'wait 1', 'screenshot game-quiz.png', 'tap-text "Poma"',
      'wait-until text "1/1"', 'screenshot game-answered.png', 'quit', ''].join('\n'));
    fs.mkdirSync(path.join(outDir, 'data'));
    const gameLog = fs.openSync(path.join(outDir, 'game.log'), 'w');
    // Run apart, so that this process goes on reading the server's log meanwhile.
    const played = await new Promise((resolve) => {
      const child = spawn(game, ['--headless', '--size', '1280x720', '--fixed-dt', '0.0166667', '--data-dir',
        path.join(outDir, 'data'), '--content-url', studio.url, '--script', script],
      { cwd: outDir, stdio: ['ignore', gameLog, gameLog] });
      const timer = setTimeout(() => child.kill('SIGKILL'), 120000);
      child.on('exit', (code) => { clearTimeout(timer); resolve(code); });
    });
    check(played === 0, 'the game did not play the quiz (see game.log)');
    // The server's log lines come from a thread of their own: give them a moment.
    for (let i = 0; i < 40 && !studio.log().includes(`GET /${q.image} 200`); i++) await new Promise((r) => setTimeout(r, 50));
    const log = studio.log();
check(log.includes('GET /cicle-inicial/quizes.txt 200'), 'the game never fetched the module');
    check(log.includes(`GET /${q.image} 200`), 'the game never fetched the picture');

    // A second tab saves first; the first tab's next save is refused with a message, and it can
    // load the newer draft instead of writing over it.
    const other = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    await other.goto(studio.link);
    await other.getByRole('button', { name: /Cicle inicial/ }).click();
    await typeInto(other, other.getByLabel('Text de la pregunta', { exact: true }), 'Quina fruita vermella és?');
    await other.getByRole('status').filter({ hasText: 'Desat' }).waitFor();
    await typeInto(page, page.getByLabel('Text de la pregunta', { exact: true }), 'Text de la pestanya vella');
    await page.getByRole('alert').filter({ hasText: 'una altra pestanya' }).waitFor();
    await page.getByRole('button', { name: 'Torna a carregar el mòdul' }).click();
    await page.waitForFunction(() => document.getElementById('question-title')?.value === 'Quina fruita vermella és?');
    check(errors.length === 0, 'page errors: ' + errors.join('; '));
    console.log('studio test: published and played; screenshots in ' + outDir);
  } finally {
    await browser.close();
    studio.process.kill('SIGTERM');
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('studio test: ' + (e.stack || e));
  process.exit(1);
});
