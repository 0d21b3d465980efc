// The teacher's studio: the modules of the catalogue, then the chosen module's draft, its
// publishing, its published versions and its import and export.
import { h, clear } from './dom.js';
import { takeKey, call, ApiError } from './api.js';
import { state, on, status, setDraft, save, saveOnLeave, newQuiz, changed } from './state.js';
import { render, showProblems } from './editor.js';
import { alertText } from './alert.js';

const CSV_COLUMNS = [
  ['punt', 'el punt del mapa, de l\'1 al 22'],
  ['materia', 'Mates, Llengua, Medi, Anglès o Castellà'],
  ['titol', 'el títol del qüestionari'],
  ['preguntes_per_partida', 'quantes preguntes fa cada partida'],
  ['pregunta', 'el text de la pregunta'],
  ['imatge', 'l\'adreça de la imatge de la pregunta (opcional)'],
  ['so', 'l\'adreça del so de la pregunta (opcional)'],
  ['temps', 'segons per respondre; 0 o buit sense límit'],
  ['tipus', '"text" o "imatge" (respostes amb imatges: adreces a les cel·les)'],
  ['correcta', 'la resposta correcta'],
  ['incorrecta1, incorrecta2, incorrecta3', 'les respostes incorrectes (almenys una)'],
];

function body() { return document.getElementById('editor-body'); }
function title(text) { document.getElementById('editor-title').textContent = text; }

on('status', (text) => { document.getElementById('status').textContent = text; });
on('problems', () => showProblems());
on('conflict', (message) => alertText(message, { text: 'Torna a carregar el mòdul', run: () => openModule(state.module) }));

async function loadModules() {
  const data = await call('GET', 'modules');
  state.modules = data.modules;
  const list = document.getElementById('module-list');
  clear(list);
  for (const m of state.modules) {
    const what = !m.editable ? 'no es pot editar' : m.draft ? 'amb esborrany' : m.published ? 'publicat, sense esborrany' : 'sense contingut';
    list.append(h('li', {}, h('button', {
      class: 'module', disabled: !m.editable,
      attrs: { 'aria-current': m.index === state.module ? 'true' : 'false', 'data-module': m.index },
      on: { click: () => openModule(m.index) },
    }, m.name, h('small', { text: `${m.urlJson} · ${what}` }))));
  }
}

async function openModule(index) {
  if (state.draft && state.module !== null && state.module !== index) await save();
  state.module = index;
  state.draft = null;
  state.quiz = 0;
  state.question = 0;
  const m = state.modules.find((x) => x.index === index);
  title(m.name);
  clear(body());
  await loadModules();
  try {
    setDraft(await call('GET', `modules/${index}/draft`));
    showDraft();
  } catch (e) {
    if (e instanceof ApiError && e.status === 404) return showStart(m);
    alertText(e.message);
  }
}

function showStart(m) {
  const start = (from) => async () => {
    try {
      setDraft(await call('POST', `modules/${m.index}/start`, { from }));
      await loadModules();
      showDraft();
      status('Esborrany començat.');
    } catch (e) {
      alertText(e.message);
    }
  };
  body().append(h('div', { class: 'panel' },
    h('p', { text: 'Aquest mòdul encara no té cap esborrany. Com voleu començar?' }),
    h('div', { class: 'toolbar' },
      m.published ? h('button', { class: 'primary', text: 'Comença pel contingut publicat', on: { click: start('published') } }) : null,
      h('button', { text: 'Comença pel contingut per defecte del joc', on: { click: start('default') } }),
      h('button', { text: 'Comença de zero', on: { click: start('empty') } }))));
  body().querySelector('button').focus();
}

function download(blob, name) {
  const a = h('a', { href: URL.createObjectURL(blob), download: name });
  document.body.append(a);
  a.click();
  a.remove();
}

async function exportAs(kind) {
  const res = await fetch(`/studio/api/export/${kind}`, {
    method: 'POST', cache: 'no-store', credentials: 'omit',
    headers: { 'X-Camins-Key': sessionStorage.getItem('camins-studio-key') || '', 'Content-Type': 'application/json' },
    body: JSON.stringify({ quizes: state.draft.quizes }),
  });
  if (!res.ok) throw new Error('No s\'ha pogut exportar.');
  const m = state.modules.find((x) => x.index === state.module);
  download(await res.blob(), `${m.scene}.${kind}`);
}

async function importFile(file) {
  const text = await file.text();
  const csv = /\.csv$/i.test(file.name) || file.type === 'text/csv';
  try {
    if (csv) {
      const data = await call('POST', 'import/csv', new TextEncoder().encode(text), { raw: true });
      const points = data.quizzes.map((q) => q.quiz + 1).join(', ');
      if (!confirm(`El full substituirà els qüestionaris dels punts ${points}. Voleu continuar?`)) return;
      for (const { quiz, content } of data.quizzes) {
        while (state.draft.quizes.length <= quiz) state.draft.quizes.push(newQuiz(state.draft.quizes.length % 5));
        state.draft.quizes[quiz] = content;
      }
    } else {
      const data = await call('POST', 'import/json', new TextEncoder().encode(text), { raw: true });
      if (!confirm(`El fitxer té ${data.quizes.length} qüestionaris i substituirà tot l'esborrany. Voleu continuar?`)) return;
      state.draft.quizes = data.quizes;
    }
  } catch (e) {
    if (e instanceof ApiError && e.data && e.data.rows) {
      const lines = e.data.rows.map((r) => (r.row ? `Fila ${r.row}: ` : '') + r.message);
      showImportErrors(e.message, lines);
      return;
    }
    throw e;
  }
  dirtyAll();
  status('Importat.');
}

function showImportErrors(message, lines) {
  const box = document.getElementById('import-errors');
  clear(box);
  box.append(h('p', { class: 'problem', text: message }), h('ul', {}, lines.map((l) => h('li', { text: l }))));
  box.focus();
}

function dirtyAll() {
  // The whole draft changed: saved as any edit is, and drawn anew.
  changed();
  render();
}

async function showVersions(box) {
  clear(box);
  const data = await call('GET', `modules/${state.module}/versions`);
  if (!data.versions.length) {
    box.append(h('p', { text: 'Encara no s\'ha publicat cap versió des de l\'estudi.' }));
    return;
  }
  const list = h('ul', { class: 'list' });
  for (const v of data.versions.slice().reverse()) {
    const when = new Date(v.time * 1000).toLocaleString('ca');
    list.append(h('li', { class: 'row' },
      h('span', { text: `Versió ${v.id} · ${when} · ${Math.round(v.bytes / 1024)} KB${v.current ? ' · la que reben ara les tauletes' : ''}` }),
      h('button', { text: 'Recupera', disabled: v.current, attrs: { 'aria-label': `Recupera la versió ${v.id}` }, on: { click: async () => {
        if (!confirm(`Les tauletes tornaran a rebre la versió ${v.id}, i l'esborrany serà aquesta versió. Voleu continuar?`)) return;
        await save();
        try {
          setDraft(await call('POST', `modules/${state.module}/restore`, { id: v.id }));
          render();
          await showVersions(box);
          status(`S'ha recuperat la versió ${v.id}.`);
        } catch (e) { alertText(e.message); }
      } } })));
  }
  box.append(h('h3', { text: 'Versions publicades (les 20 darreres)' }), list);
}

function showDraft() {
  clear(body());
  const fileInput = h('input', { type: 'file', id: 'import-file', attrs: { accept: '.json,.csv,application/json,text/csv' } });
  fileInput.addEventListener('change', () => {
    const f = fileInput.files[0];
    fileInput.value = '';
    if (f) importFile(f).catch((e) => alertText(e.message));
  });
  const versions = h('div', { id: 'versions', attrs: { 'aria-live': 'polite' } });
  const publish = h('button', { class: 'primary', id: 'publish', text: 'Publica', on: { click: async () => {
    if (!(await save())) return;
    try {
      await call('POST', `modules/${state.module}/publish`, { version: state.draft.version });
      status('Publicat: les tauletes el rebran la propera vegada que obrin el mapa.');
      alertText('Publicat. Les tauletes rebran aquests qüestionaris quan tornin a obrir el mapa del mòdul.');
      await loadModules();
      if (versions.firstChild) await showVersions(versions);
    } catch (e) {
      if (e instanceof ApiError && e.data && e.data.problems) { state.problems = e.data.problems; showProblems(); }
      alertText(e.message);
    }
  } } });
  body().append(
    h('div', { class: 'panel' },
      h('div', { class: 'toolbar' },
        publish,
        h('button', { text: 'Versions publicades', on: { click: () => showVersions(versions).catch((e) => alertText(e.message)) } }),
        h('label', { class: 'button-like', attrs: { for: fileInput.id }, text: 'Importa (JSON o CSV):' }), fileInput,
        h('button', { text: 'Exporta JSON', on: { click: () => exportAs('json').catch((e) => alertText(e.message)) } }),
        h('button', { text: 'Exporta CSV', on: { click: () => exportAs('csv').catch((e) => alertText(e.message)) } })),
      h('p', { id: 'problem-total', attrs: { 'aria-live': 'polite' } }),
      h('details', {}, h('summary', { text: 'Llista de problemes' }), h('ul', { id: 'problem-list', class: 'list' })),
      h('div', { id: 'import-errors', tabindex: -1 }),
      h('details', {}, h('summary', { text: 'Columnes del full de càlcul (CSV)' }),
        h('p', { text: 'Una pregunta per fila. La primera fila porta els noms de les columnes, en qualsevol ordre. Les columnes del qüestionari (materia, titol, preguntes_per_partida) es poden deixar buides després de la primera fila del punt. Si una fila té un error, no s\'importa res i es diu quina fila és.' }),
        h('table', {}, h('tbody', {}, CSV_COLUMNS.map(([c, d]) => h('tr', {}, h('th', { text: c }), h('td', { text: d })))))),
      versions));
  render();
}

async function main() {
  const key = takeKey();
  if (!key) {
    title('Cal la clau del mestre');
    body().append(h('p', { text: 'Obriu l\'enllaç que escriu «camins-tool serve … --studio» en començar (acaba en #key=…).' }));
    return;
  }
  try {
    await loadModules();
  } catch (e) {
    title('No es pot entrar a l\'estudi');
    body().append(h('p', { text: e.message }));
    return;
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') saveOnLeave(); });
  window.addEventListener('pagehide', saveOnLeave);
  status('A punt.');
}

main();
