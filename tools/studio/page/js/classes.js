// The teacher's classes: make and edit a class and its pupils (a first name or nickname and an
// avatar, nothing else), its code and QR code for the tablets, and what the class has played: the
// grid of pupils by quiz points, each pupil's results over time, the questions most often answered
// wrong, and a CSV of every result.
import { h, clear, labelled } from './dom.js';
import { takeKey, call } from './api.js';
import { alertText } from './alert.js';

const AVATARS = ['guineu', 'mussol', 'tortuga', 'conill', 'gat', 'gos', 'peix', 'abella', 'granota', 'lleó', 'ocell', 'cargol'];
const SUBJECTS = ['Mates', 'Llengua', 'Medi', 'Anglès', 'Castellà'];
const MARKS = { 2: ['★', 'perfecte'], 1: ['✓', 'superat'], 0: ['·', 'no superat'] };

let modules = [];
let qrUrl = null;

function body() { return document.getElementById('editor-body'); }
function title(text) { document.getElementById('editor-title').textContent = text; }
function date(seconds) { return seconds ? new Date(seconds * 1000).toLocaleString('ca') : '—'; }
function fail(e) { alertText(e.message || String(e)); }

async function loadClasses(current) {
  const data = await call('GET', 'classes');
  const list = document.getElementById('class-list');
  clear(list);
  for (const c of data.classes) {
    list.append(h('li', {}, h('button', {
      class: 'module', attrs: { 'aria-current': c.id === current ? 'true' : 'false', 'data-class': c.id },
      on: { click: () => openClass(c.id).catch(fail) },
    }, c.name, h('small', { text: `codi ${c.code} · ${c.pupils} alumnes` }))));
  }
}

function avatarSelect(value) {
  const select = h('select', {}, AVATARS.map((name, i) => h('option', { value: String(i), text: name })));
  select.value = String(value || 0);
  return select;
}

function pupilRow(cls, p) {
  const name = h('input', { type: 'text', value: p.name, attrs: { maxlength: 60 } });
  const avatar = avatarSelect(p.avatar);
  return h('li', { class: 'row' },
    labelled(`Nom de l'alumne`, name), labelled('Dibuix', avatar),
    h('button', { text: 'Desa', on: { click: () => call('POST', `classes/${cls.id}/pupils/${p.id}`, { name: name.value, avatar: Number(avatar.value) }).then(() => openClass(cls.id)).catch(fail) } }),
    h('button', { class: 'danger', text: 'Treu de la classe', on: { click: () => {
      if (!confirm(`Treure ${p.name} de la classe? Se n'esborren el progrés i els resultats.`)) return;
      call('POST', `classes/${cls.id}/pupils/${p.id}/remove`, {}).then(() => openClass(cls.id)).catch(fail);
    } } }));
}

function gridTable(cls, grid, module) {
  const points = Array.from({ length: 22 }, (_, i) => i);
  const head = h('tr', {}, h('th', { text: 'Alumne' }), points.map((i) => h('th', { text: String(i + 1), attrs: { scope: 'col' } })), h('th', { text: 'Última partida' }));
  const rows = grid.pupils.map((p) => {
    const cells = points.map((i) => {
      const c = p.points.find((x) => x.module === module && x.point === i);
      if (!c) return h('td', { attrs: { 'aria-label': 'sense jugar' } });
      const [mark, word] = c.state === null ? [String(c.score), `${c.score} encerts`] : MARKS[c.state];
      return h('td', { class: `mark s${c.state}`, text: mark, attrs: { title: `${c.score}/${c.questions || '?'} · ${date(c.lastPlayed)}`, 'aria-label': `${word}, ${c.score} de ${c.questions || '?'}` } });
    });
    const name = h('button', { text: p.name, on: { click: () => showResults(cls, p).catch(fail) } });
    return h('tr', {}, h('th', { attrs: { scope: 'row' } }, name), cells, h('td', { text: date(p.lastPlayed) }));
  });
  return h('table', { class: 'grid' }, h('caption', { text: 'Punts del mapa: ★ perfecte, ✓ superat, · no superat' }), h('thead', {}, head), h('tbody', {}, rows));
}

async function showResults(cls, pupil) {
  const box = document.getElementById('pupil-results');
  clear(box);
  const data = await call('GET', `classes/${cls.id}/results/${pupil.id}`);
  const moduleName = (m) => (modules[m] ? modules[m].name : `mòdul ${m + 1}`);
  box.append(h('h3', { text: `Resultats de ${pupil.name}` }),
    data.results.length === 0 ? h('p', { text: 'Encara no ha jugat cap qüestionari.' }) :
      h('table', {}, h('thead', {}, h('tr', {}, ['Data', 'Mòdul', 'Punt', 'Matèria', 'Encerts', 'Segons'].map((t) => h('th', { text: t })))),
        h('tbody', {}, data.results.slice().reverse().map((r) => h('tr', {},
          h('td', { text: date(r.playedAt) }), h('td', { text: moduleName(r.module) }), h('td', { text: String(r.point + 1) }),
          h('td', { text: SUBJECTS[r.subject] || String(r.subject) }), h('td', { text: `${r.score}/${r.questions}` }), h('td', { text: String(r.seconds) }))))));
  box.focus();
}

async function showQuestions(cls, box) {
  const data = await call('GET', `classes/${cls.id}/questions`);
  clear(box);
  box.append(h('h3', { text: 'Preguntes més fallades' }));
  if (data.questions.length === 0) return box.append(h('p', { text: 'Encara no hi ha respostes.' }));
  box.append(h('table', {}, h('thead', {}, h('tr', {}, ['Mòdul', 'Punt', 'Pregunta', 'Vegades', 'Errades'].map((t) => h('th', { text: t })))),
    h('tbody', {}, data.questions.slice(0, 40).map((q) => h('tr', {},
      h('td', { text: modules[q.module] ? modules[q.module].name : String(q.module + 1) }), h('td', { text: String(q.point + 1) }),
      h('td', { text: q.question }), h('td', { text: String(q.asked) }),
      h('td', { text: `${Math.round((100 * q.wrong) / q.asked)} %` }))))));
}

async function exportCsv(cls) {
  const blob = await call('GET', `classes/${cls.id}/export.csv`, undefined, { blob: true });
  const a = h('a', { href: URL.createObjectURL(blob), download: `resultats-${cls.code}.csv` });
  document.body.append(a);
  a.click();
  a.remove();
}

async function showQr(cls, box) {
  try {
    const data = await call('GET', `classes/${cls.id}/address`);
    const blob = await call('GET', `classes/${cls.id}/qr.svg`, undefined, { blob: true });
    if (qrUrl) URL.revokeObjectURL(qrUrl);
    qrUrl = URL.createObjectURL(blob);
    box.append(h('img', { class: 'qr', src: qrUrl, alt: `Codi QR de l'adreça ${data.address}` }), h('p', { text: data.address }));
    if (/^http:\/\/(127\.|\[::1\])/.test(data.address)) {
      box.append(h('p', { class: 'problem', text: 'Aquesta adreça només funciona en aquest ordinador: per a les tauletes, engegueu camins-tool serve amb --bind 0.0.0.0.' }));
    }
  } catch (e) {
    box.append(h('p', { text: `Sense codi QR: ${e.message}` }));
  }
}

async function openClass(id) {
  const [cls, grid] = await Promise.all([call('GET', `classes/${id}`), call('GET', `classes/${id}/grid`)]);
  if (modules.length === 0) modules = (await call('GET', 'modules')).modules;
  await loadClasses(id);
  title(`Classe ${cls.name}`);
  const root = body();
  clear(root);

  const join = h('div', { class: 'panel' }, h('h3', { text: 'Per a les tauletes' }),
    h('p', {}, 'Codi de la classe: ', h('strong', { class: 'code', text: cls.code })),
    h('p', { class: 'hint', text: "A cada tauleta, escriviu el codi a la configuració, o obriu l'adreça del codi QR." }));
  showQr(cls, join);

  const name = h('input', { type: 'text', value: cls.name, attrs: { maxlength: 60 } });
  const edit = h('div', { class: 'panel' }, h('h3', { text: 'La classe' }), labelled('Nom de la classe', name),
    h('div', { class: 'toolbar' },
      h('button', { text: 'Canvia el nom', on: { click: () => call('POST', `classes/${id}`, { name: name.value }).then(() => openClass(id)).catch(fail) } }),
      h('button', { class: 'danger', text: 'Esborra la classe', on: { click: () => {
        if (!confirm(`Esborrar la classe ${cls.name}? Se n'esborren els alumnes, el seu progrés i els resultats.`)) return;
        call('POST', `classes/${id}/delete`, {}).then(() => { clear(root); title('Classes'); return loadClasses(); }).catch(fail);
      } } })));

  const newName = h('input', { type: 'text', attrs: { maxlength: 60 } });
  const newAvatar = avatarSelect(cls.pupilList.length % AVATARS.length);
  const pupils = h('div', { class: 'panel' }, h('h3', { text: 'Alumnes' }),
    h('p', { class: 'hint', text: "Només el nom o un sobrenom i un dibuix: res més de l'alumne es desa." }),
    h('ul', { class: 'list' }, cls.pupilList.map((p) => pupilRow(cls, p))),
    h('div', { class: 'row' }, labelled('Nom del nou alumne', newName), labelled('Dibuix', newAvatar),
      h('button', { class: 'primary', text: 'Afegeix', on: { click: () => call('POST', `classes/${id}/pupils`, { name: newName.value, avatar: Number(newAvatar.value) }).then(() => openClass(id)).catch(fail) } })));

  const moduleSelect = h('select', {}, modules.map((m) => h('option', { value: String(m.index), text: m.name })));
  const gridBox = h('div', { class: 'scroll' }, gridTable(cls, grid, 0));
  moduleSelect.addEventListener('change', () => { clear(gridBox); gridBox.append(gridTable(cls, grid, Number(moduleSelect.value))); });
  const questions = h('div', { class: 'panel' });
  const played = h('div', { class: 'panel' }, h('h3', { text: 'Què ha jugat la classe' }),
    h('div', { class: 'toolbar' }, labelled('Mòdul', moduleSelect),
      h('button', { text: 'Actualitza', on: { click: () => openClass(id).catch(fail) } }),
      h('button', { text: 'Exporta els resultats (CSV)', on: { click: () => exportCsv(cls).catch(fail) } })),
    gridBox, h('div', { id: 'pupil-results', attrs: { tabindex: '-1' } }));
  root.append(join, played, questions, pupils, edit);
  showQuestions(cls, questions).catch(fail);
}

function newClassForm() {
  const name = h('input', { type: 'text', attrs: { maxlength: 60 } });
  return h('div', { class: 'row' }, labelled('Nova classe', name),
    h('button', { text: 'Crea', on: { click: () => call('POST', 'classes', { name: name.value }).then((c) => openClass(c.id)).catch(fail) } }));
}

if (takeKey()) {
  document.getElementById('class-new').append(newClassForm());
  loadClasses().catch(() => {});
}
