// The editing of one module's draft: its quizzes in map order, the chosen quiz, the chosen
// question. Each checker problem is shown beside the field it concerns.
import { h, clear, labelled, uid } from './dom.js';
import { state, changed, save, status, SUBJECTS, newQuestion, newQuiz, problemsAt } from './state.js';
import { uploadPicture, uploadSound, speak, Recorder } from './media.js';
import { call } from './api.js';
import { alertText } from './alert.js';

let root = null;
let recorder = null;

// "Punt 3 · Medi · Animals (12)": the point, its subject, its title and how many questions.
function quizLabel(q, i) {
  return `Punt ${i + 1} · ${subjectName(q.theme)}${q.title ? ' · ' + q.title : ''} (${q.questions.length})`;
}

function subjectName(theme) {
  const s = SUBJECTS.find((x) => x.theme === theme);
  return s ? s.name : `Matèria ${theme}`;
}

// A place for the problems of one field; `control` gets aria-describedby and aria-invalid.
function slot(quiz, question, answer, field, control) {
  const el = h('div', { id: uid('p'), class: 'problems', attrs: { 'data-slot': [quiz, question, answer, field].join('/') } });
  if (control) {
    control.setAttribute('aria-describedby', el.id);
    el.dataset.control = control.id || (control.id = uid('c'));
  }
  return el;
}

export function showProblems() {
  if (!root) return;
  for (const el of root.querySelectorAll('[data-slot]')) {
    const [k, j, a, field] = el.dataset.slot.split('/');
    const list = problemsAt(+k, +j, +a, field);
    clear(el);
    for (const p of list) el.append(h('p', { class: 'problem', text: p.message }));
    const control = el.dataset.control && document.getElementById(el.dataset.control);
    if (control) control.setAttribute('aria-invalid', list.length ? 'true' : 'false');
  }
  for (const el of root.querySelectorAll('[data-count]')) {
    const [k, j] = el.dataset.count.split('/').map(Number);
    const n = state.problems.filter((p) => p.quiz === k && (j < 0 || p.question === j)).length;
    el.textContent = n ? String(n) : '';
    el.hidden = !n;
    el.setAttribute('aria-label', n === 1 ? '1 problema' : `${n} problemes`);
  }
  const total = root.querySelector('#problem-total');
  if (total) {
    const n = state.problems.length;
    total.textContent = n ? (n === 1 ? 'Hi ha 1 problema per resoldre abans de publicar.' : `Hi ha ${n} problemes per resoldre abans de publicar.`) : 'Cap problema: es pot publicar.';
  }
  const summary = root.querySelector('#problem-list');
  if (summary) {
    clear(summary);
    for (const p of state.problems.slice(0, 60)) {
      const where = p.quiz < 0 ? 'Mòdul' : `Punt ${p.quiz + 1}` + (p.question >= 0 ? `, pregunta ${p.question + 1}` : '') + (p.answer >= 0 ? `, resposta ${p.answer + 1}` : '');
      summary.append(h('li', {}, h('button', { text: `${where}: ${p.message}`, on: { click: () => go(p.quiz, p.question) } })));
    }
  }
}

function go(quiz, question) {
  if (quiz >= 0) state.quiz = quiz;
  if (question >= 0) state.question = question;
  render();
  const target = document.getElementById(question >= 0 ? 'question-title' : 'quiz-title');
  if (target) target.focus();
}

function moveItem(list, i, by) {
  const j = i + by;
  if (j < 0 || j >= list.length) return false;
  [list[i], list[j]] = [list[j], list[i]];
  return true;
}

// A list of items with a pick button each and buttons to move, duplicate and remove them.
function itemList({ items, current, label, badge, pick, onChange, noun, make }) {
  const ul = h('ul', { class: 'list' });
  items.forEach((item, i) => {
    const name = label(item, i);
    const act = (what, fn) => h('button', { class: 'icon', text: what.text, title: `${what.label} ${noun} ${i + 1}`, attrs: { 'aria-label': `${what.label} ${noun} ${i + 1}`, 'data-act': `${what.id}-${i}` }, on: { click: fn } });
    const after = (index, id) => { onChange(index); const b = document.querySelector(`[data-act="${id}"]`); if (b) b.focus(); };
    ul.append(h('li', { class: 'row' },
      h('button', { class: 'pick', text: name, attrs: { 'aria-current': i === current ? 'true' : 'false', 'data-act': `pick-${i}` }, on: { click: () => pick(i) } }),
      badge(i),
      act({ text: '↑', label: 'Puja', id: 'up' }, () => { if (moveItem(items, i, -1)) after(i - 1, `up-${i - 1}`); }),
      act({ text: '↓', label: 'Baixa', id: 'down' }, () => { if (moveItem(items, i, 1)) after(i + 1, `down-${i + 1}`); }),
      act({ text: 'Còpia', label: 'Duplica', id: 'dup' }, () => { items.splice(i + 1, 0, structuredClone(item)); after(i + 1, `pick-${i + 1}`); }),
      act({ text: '✕', label: 'Esborra', id: 'del' }, () => {
        if (!confirm(`Segur que voleu esborrar ${noun} ${i + 1}?`)) return;
        items.splice(i, 1);
        after(Math.min(i, items.length - 1), `pick-${Math.min(i, items.length - 1)}`);
      })));
  });
  const add = h('button', { text: `Afegeix ${noun}`, on: { click: () => { items.push(make()); onChange(items.length - 1); const b = document.querySelector(`[data-act="pick-${items.length - 1}"]`); if (b) b.focus(); } } });
  return [ul, add];
}

function quizList() {
  const quizes = state.draft.quizes;
  const [ul, add] = itemList({
    items: quizes,
    current: state.quiz,
    noun: 'el punt',
    label: (q, i) => quizLabel(q, i),
    badge: (i) => h('span', { class: 'badge', hidden: true, attrs: { 'data-count': `${i}/-1` } }),
    pick: (i) => { state.quiz = i; state.question = 0; render(); focusAct(`pick-${i}`); },
    onChange: (i) => { state.quiz = Math.max(0, i); state.question = 0; changed(); render(); },
    make: () => newQuiz(SUBJECTS[quizes.length % 5].theme),
  });
  return h('div', { class: 'panel', attrs: { role: 'region', 'aria-labelledby': 'quizzes-title' } },
    h('h3', { id: 'quizzes-title', text: 'Qüestionaris en l\'ordre del mapa' }),
    h('p', { class: 'hint', text: 'El qüestionari 1 és el del punt 1 del mapa, i així fins al 22.' }),
    slot(-1, -1, -1, 'quizes'), ul, add);
}

function focusAct(id) {
  const b = document.querySelector(`[data-act="${id}"]`);
  if (b) b.focus();
}

function quizEditor(quiz, k) {
  const theme = h('select', { id: 'quiz-theme', on: { change: () => { quiz.theme = +theme.value; quiz.subjectName = subjectName(quiz.theme); changed(); refreshQuizLabel(); } } },
    SUBJECTS.map((s) => h('option', { value: String(s.theme), text: s.name, selected: s.theme === quiz.theme })));
  const title = h('input', { type: 'text', id: 'quiz-title', value: quiz.title, on: { input: () => { quiz.title = title.value; changed(); refreshQuizLabel(); } } });
  const count = h('input', { type: 'number', id: 'quiz-count', min: 1, max: 100, value: quiz.numQuestions, on: { input: () => { quiz.numQuestions = parseInt(count.value, 10) || 0; changed(); } } });
  function refreshQuizLabel() {
    const b = document.querySelector(`[data-act="pick-${k}"]`);
    if (b) b.textContent = quizLabel(quiz, k);
  }
  const [ul, add] = itemList({
    items: quiz.questions,
    current: state.question,
    noun: 'la pregunta',
    label: (q, j) => `${j + 1}. ${q.title || (q.image ? '(imatge)' : q.audio ? '(so)' : '(buida)')}`,
    badge: (j) => h('span', { class: 'badge', hidden: true, attrs: { 'data-count': `${k}/${j}` } }),
    pick: (j) => { state.question = j; render(); focusAct(`pick-q-${j}`); },
    onChange: (j) => { state.question = Math.max(0, j); changed(); render(); },
    make: newQuestion,
  });
  // The quiz list's buttons and these must not share names.
  for (const b of ul.querySelectorAll('[data-act]')) b.dataset.act = b.dataset.act.replace(/^(\w+)-/, '$1-q-');
  return h('div', { class: 'panel', attrs: { role: 'region', 'aria-labelledby': 'quiz-heading' } },
    h('h3', { id: 'quiz-heading', text: `Punt ${k + 1}` }),
    labelled('Matèria', theme), slot(k, -1, -1, 'theme', theme),
    labelled('Títol del qüestionari', title),
    labelled('Preguntes per partida', count), slot(k, -1, -1, 'numQuestions', count),
    h('h3', { id: 'questions-title', text: 'Preguntes' }), slot(k, -1, -1, 'questions'), ul, add);
}

async function busy(label, fn) {
  status(label);
  try {
    await fn();
  } catch (e) {
    alertText(e.message);
    status('');
  }
}

function pictureField({ label, address, set, k, j, a, field }) {
  const input = h('input', { type: 'file', id: uid('file'), attrs: { accept: 'image/png,image/jpeg' } });
  const box = h('div', { class: 'drop' });
  const take = (file) => busy('Pujant la imatge…', async () => {
    const addr = await uploadPicture(file);
    set(addr);
    changed();
    render();
    status('Imatge pujada.');
  });
  input.addEventListener('change', () => { if (input.files[0]) take(input.files[0]); });
  box.addEventListener('dragover', (e) => { e.preventDefault(); box.classList.add('over'); });
  box.addEventListener('dragleave', () => box.classList.remove('over'));
  box.addEventListener('drop', (e) => { e.preventDefault(); box.classList.remove('over'); if (e.dataTransfer.files[0]) take(e.dataTransfer.files[0]); });
  box.append(
    h('label', { class: 'label', attrs: { for: input.id } }, label),
    address ? h('img', { class: 'thumb', src: '/' + address, alt: `${label} actual` }) : h('p', { text: 'Sense imatge. Deixeu-hi anar un fitxer PNG o JPEG, o trieu-ne un:' }),
    input,
    address ? h('button', { text: 'Treu la imatge', attrs: { 'aria-label': `Treu: ${label}` }, on: { click: () => { set(''); changed(); render(); } } }) : null,
    slot(k, j, a, field, input));
  return box;
}

function soundField(q, quiz) {
  const input = h('input', { type: 'file', id: 'question-sound', attrs: { accept: 'audio/mpeg,.mp3' } });
  input.addEventListener('change', () => {
    if (!input.files[0]) return;
    busy('Pujant el so…', async () => { q.audio = await uploadSound(input.files[0]); changed(); render(); status('So pujat.'); });
  });
  const record = h('button', { text: recorder ? 'Atura la gravació' : 'Grava', attrs: { 'aria-pressed': recorder ? 'true' : 'false' }, on: { click: () => busy(recorder ? 'Desant la gravació…' : 'Gravant…', async () => {
    if (!recorder) {
      recorder = new Recorder();
      try { await recorder.start(); } catch (e) { recorder = null; throw new Error('No es pot fer servir el micròfon: ' + e.message); }
      render();
      status('Gravant… premeu «Atura la gravació» en acabar.');
    } else {
      const r = recorder;
      recorder = null;
      q.audio = await r.stop();
      changed();
      render();
      status('Gravació desada.');
    }
  }) } });
  const read = h('button', { text: 'Llegeix-ho', attrs: { 'aria-label': 'Llegeix-ho: fes que el servidor digui el text de la pregunta' }, on: { click: () => busy('Llegint el text…', async () => {
    q.audio = await speak(q.title, quiz.theme);
    changed();
    render();
    status('So fet a partir del text.');
  }) } });
  return h('div', { class: 'drop' },
    h('span', { class: 'label', text: 'So de la pregunta' }),
    q.audio ? h('audio', { controls: true, src: '/' + q.audio, attrs: { 'aria-label': 'So de la pregunta' } }) : h('p', { text: 'Sense so.' }),
    h('div', { class: 'toolbar' }, read, record,
      q.audio ? h('button', { text: 'Treu el so', on: { click: () => { q.audio = ''; changed(); render(); } } }) : null),
    labelled('Puja un so MP3', input));
}

function answersField(q, k, j) {
  const group = uid('right');
  const fieldset = h('fieldset', {}, h('legend', { class: 'label', text: 'Respostes (de 2 a 4). Marqueu la correcta.' }));
  const setCount = () => { q.numAnswers = Math.min(4, q.answers.length); };
  q.answers.forEach((ans, a) => {
    const right = h('input', { type: 'radio', name: group, id: uid('r'), checked: ans.correct === 1, on: { change: () => {
      q.answers.forEach((x, i) => { x.correct = i === a ? 1 : 0; });
      changed();
      render();
      document.querySelector(`input[name="${group}"]`);
    } } });
    const row = h('div', { class: 'answer' + (ans.correct === 1 ? ' right' : '') },
      h('div', { class: 'row' }, right, h('label', { attrs: { for: right.id }, text: `La resposta ${a + 1} és la correcta` })));
    if (q.answerType === 1) {
      row.append(pictureField({ label: `Imatge de la resposta ${a + 1}`, address: ans.image, set: (v) => { ans.image = v; }, k, j, a, field: 'image' }));
    } else {
      const text = h('input', { type: 'text', id: `answer-${a}`, value: ans.text, on: { input: () => { ans.text = text.value; changed(); } } });
      row.append(labelled(`Text de la resposta ${a + 1}`, text), slot(k, j, a, 'text', text));
    }
    row.append(h('button', { class: 'danger', text: 'Treu la resposta', disabled: q.answers.length <= 2, attrs: { 'aria-label': `Treu la resposta ${a + 1}` }, on: { click: () => {
      const wasRight = ans.correct === 1;
      q.answers.splice(a, 1);
      if (wasRight && q.answers.length) q.answers[0].correct = q.answers.some((x) => x.correct === 1) ? q.answers[0].correct : 1;
      setCount();
      changed();
      render();
    } } }));
    fieldset.append(row);
  });
  fieldset.append(h('button', { text: 'Afegeix una resposta', disabled: q.answers.length >= 4, on: { click: () => {
    q.answers.push({ text: '', correct: q.answers.some((x) => x.correct === 1) ? 0 : 1, image: '' });
    setCount();
    changed();
    render();
    const last = document.getElementById(`answer-${q.answers.length - 1}`);
    if (last) last.focus();
  } } }), slot(k, j, -1, 'correct'), slot(k, j, -1, 'numAnswers'));
  return fieldset;
}

function previewField(k, j) {
  const out = h('div', { class: 'preview', attrs: { 'aria-live': 'polite' } });
  const button = h('button', { text: 'Mostra com es veurà al joc', on: { click: () => busy('Preparant la previsualització…', async () => {
    if (!(await save())) throw new Error('Cal desar l\'esborrany abans de previsualitzar.');
    await call('POST', `modules/${state.module}/preview`, { quiz: k, question: j });
    const end = Date.now() + 60000;
    for (;;) {
      await new Promise((r) => setTimeout(r, 400));
      const st = await call('GET', 'preview');
      if (st.state === 'failed') throw new Error(st.message);
      if (st.state === 'done') break;
      if (Date.now() > end) throw new Error('La previsualització no arriba.');
    }
    const png = await call('GET', 'preview.png', undefined, { blob: true });
    clear(out);
    out.append(h('img', { src: URL.createObjectURL(png), alt: `La pregunta ${j + 1} del punt ${k + 1} tal com la dibuixa el joc` }));
    status('Previsualització feta pel joc.');
  }) } });
  return h('div', {}, button, out);
}

function questionEditor(quiz, k) {
  const j = state.question;
  const q = quiz.questions[j];
  if (!q) return h('div', { class: 'panel' }, h('p', { text: 'Aquest qüestionari encara no té preguntes. Afegiu-ne una.' }));
  const title = h('textarea', { id: 'question-title', value: q.title, on: { input: () => {
    q.title = title.value;
    changed();
    const b = document.querySelector(`[data-act="pick-q-${j}"]`);
    if (b) b.textContent = `${j + 1}. ${q.title || '(buida)'}`;
  } } });
  const timer = h('input', { type: 'number', id: 'question-timer', min: 0, max: 3600, value: q.timer, on: { input: () => { q.timer = parseInt(timer.value, 10) || 0; changed(); } } });
  const typeName = uid('type');
  const type = (value, text) => {
    const r = h('input', { type: 'radio', name: typeName, id: uid('t'), checked: q.answerType === value, on: { change: () => { q.answerType = value; changed(); render(); } } });
    return h('span', { class: 'row' }, r, h('label', { attrs: { for: r.id }, text }));
  };
  return h('div', { class: 'panel', attrs: { role: 'region', 'aria-labelledby': 'question-heading' } },
    h('h3', { id: 'question-heading', text: `Pregunta ${j + 1} del punt ${k + 1}` }),
    labelled('Text de la pregunta', title, 'Es mostra tal com s\'escriu.'), slot(k, j, -1, 'title', title),
    pictureField({ label: 'Imatge de la pregunta', address: q.image, set: (v) => { q.image = v; }, k, j, a: -1, field: 'image' }),
    soundField(q, quiz),
    labelled('Temps per respondre (segons; 0 vol dir sense límit)', timer), slot(k, j, -1, 'timer', timer),
    h('fieldset', {}, h('legend', { class: 'label', text: 'Tipus de respostes' }), type(0, 'Text'), type(1, 'Imatges')), slot(k, j, -1, 'answerType'),
    answersField(q, k, j),
    previewField(k, j));
}

export function render() {
  root = document.getElementById('editor-body');
  if (!state.draft) return;
  const quizes = state.draft.quizes;
  state.quiz = Math.min(Math.max(0, state.quiz), Math.max(0, quizes.length - 1));
  const quiz = quizes[state.quiz];
  if (quiz) state.question = Math.min(Math.max(0, state.question), Math.max(0, quiz.questions.length - 1));
  const scrollY = window.scrollY;
  const focusedId = document.activeElement && document.activeElement.id;
  const editors = root.querySelector('#editors') || h('div', { id: 'editors' });
  clear(editors);
  editors.append(h('div', { class: 'columns' },
    quizList(),
    h('div', {}, quiz ? quizEditor(quiz, state.quiz) : h('p', { text: 'No hi ha cap qüestionari.' }), quiz ? questionEditor(quiz, state.quiz) : null)));
  if (!editors.parentNode) root.append(editors);
  showProblems();
  if (focusedId) { const again = document.getElementById(focusedId); if (again && !again.matches('[id^="file"],[id^="r-"]')) again.focus(); }
  window.scrollTo(0, scrollY);
}
