// The teacher's classes in the studio page, headless Chromium, by mouse and keyboard: a class is
// made and two pupils added; two tablets send progress with the class code (as the game does);
// the grid shows the one pupil's perfect point and the other's passed one, a pupil's results and
// the most often wrong question; the CSV holds every play; the code and its QR code are shown.
//
//   node classes.test.js CAMINS_TOOL OUT_DIR
//
// Skipped (77) when the browser or its driver is missing.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [tool, outDir] = process.argv.slice(2).map((a) => path.resolve(a));
if (!outDir) {
  console.error('usage: node classes.test.js CAMINS_TOOL OUT_DIR');
  process.exit(2);
}
const harness = require('./harness');
const chromium = harness.browserReady();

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
        resolve({ url: content[1], link: link[1], process: server });
      }
    });
    server.stderr.on('data', (chunk) => (err += chunk));
    server.on('exit', (code) => reject(new Error('the studio ended with ' + code + ': ' + err)));
  });
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

// What a tablet sends after a save: the record and one result of module 0, point 0.
async function send(base, code, pupil, uid, score, wrongQuestion) {
  const scores = new Array(66).fill(0);
  scores[0] = score;
  const body = {
    pupil,
    record: { savedAt: 1767000000, record: { playerPoint: [0, -1, -1], nCorrectAnswers: scores, haveProgress: [true, false, false], timeLimit: true, soundON: true, repeatSound: true, tutorialsEnd: null } },
    results: [{ uid, module: 0, point: 0, subject: 0, score, questions: 3, seconds: 30, playedAt: 1767000000,
      answers: [{ question: 'Quant fan 2 + 2?', wrong: false }, { question: wrongQuestion, wrong: score < 3 }] }],
  };
  const res = await fetch(`${base}classes/${code}/progress`, { method: 'POST', body: JSON.stringify(body), headers: { 'Content-Type': 'application/json' } });
  check(res.status === 200, `the post of pupil ${pupil} got ${res.status}`);
}

async function main() {
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'camins-classes-'));
  const served = path.join(work, 'content');
  fs.mkdirSync(served);
  const studio = await startStudio(served, path.join(work, 'key', 'studio-key'));
  const browser = await harness.launch(chromium);
  const errors = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('dialog', (d) => d.accept());
    await page.goto(studio.link);

    await page.getByLabel('Nova classe').fill('4t B');
    await page.getByRole('button', { name: 'Crea' }).click();
    await page.getByRole('heading', { name: 'Classe 4t B' }).waitFor();
    const code = (await page.locator('strong.code').textContent()).trim();
    check(/^[A-Z0-9]{6}$/.test(code), `no class code shown: ${code}`);
    await page.locator('img.qr').waitFor();

    for (const [name, avatar] of [['Anna', 'guineu'], ['Pau', 'peix']]) {
      await page.getByLabel('Nom del nou alumne').fill(name);
      await page.getByLabel('Dibuix').last().selectOption({ label: avatar });
      await page.getByLabel('Nom del nou alumne').press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');  // "Afegeix", by keyboard
      await page.waitForFunction((n) => [...document.querySelectorAll('li input')].some((i) => i.value === n), name);
    }

    // The tablets' view of the class: names and avatars only.
    const list = await (await fetch(`${studio.url}classes/${code}/pupils`)).json();
    check(list.pupils.length === 2, 'the class list does not hold both pupils');
    const id = Object.fromEntries(list.pupils.map((p) => [p.name, p.id]));
    await send(studio.url, code, id.Anna, 'a1', 3, 'Quin és el plural de "gat"?');
    await send(studio.url, code, id.Pau, 'b1', 2, 'Quin és el plural de "gat"?');
    // A wrong code is refused.
    check((await fetch(`${studio.url}classes/AAAAAA/pupils`)).status === 403, 'a wrong code was let in');

    await page.getByRole('button', { name: 'Actualitza' }).click();
    const grid = page.locator('table.grid');
    await grid.locator('td.s2').waitFor();
    const anna = grid.locator('tr', { has: page.getByRole('button', { name: 'Anna' }) });
    const pau = grid.locator('tr', { has: page.getByRole('button', { name: 'Pau' }) });
    check((await anna.locator('td.mark').first().textContent()) === '★', "Anna's point is not perfect in the grid");
    check((await pau.locator('td.mark').first().textContent()) === '✓', "Pau's point is not passed in the grid");
    const wrong = page.locator('td', { hasText: 'Quin és el plural de "gat"?' });
    await wrong.waitFor();
    check((await wrong.locator('xpath=following-sibling::td[2]').textContent()) === '50 %', 'the wrong rate is not 50 %');

    await page.getByRole('button', { name: 'Anna' }).click();
    await page.getByRole('heading', { name: 'Resultats de Anna' }).waitFor();
    await page.screenshot({ path: path.join(outDir, 'classes-grid.png'), fullPage: true });

    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: 'Exporta els resultats (CSV)' }).click()]);
    const csv = fs.readFileSync(await download.path(), 'utf8');
    check(csv.startsWith('alumne,modul,punt,materia,encerts,preguntes,segons,data\r\n'), 'the CSV has no header');
    check(csv.includes('Anna,1,1,Mates,3,3,30,') && csv.includes('Pau,1,1,Mates,2,3,30,'), `the CSV misses a play: ${csv}`);
    check(errors.length === 0, 'page errors: ' + errors.join('; '));
    console.log('classes.test: ok');
  } finally {
    await browser.close();
    studio.process.kill();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error('classes.test:', e.stack || e.message);
  process.exit(1);
});
