// What the page is editing, and the draft's saving: every change is sent a moment after the last
// keystroke (and when the tab is hidden), with the version it was made on, so a stale tab is told
// instead of writing over newer work.
import { call, ApiError } from './api.js';

export const SUBJECTS = [
  { theme: 0, name: 'Mates' },
  { theme: 1, name: 'Llengua' },
  { theme: 2, name: 'Medi' },
  { theme: 3, name: 'Anglès' },
  { theme: 4, name: 'Castellà' },
];

export const state = {
  modules: [],
  module: null, // index
  draft: null, // {version, quizes}
  problems: [],
  quiz: 0,
  question: 0,
  conflict: false,
};

const listeners = { problems: [], status: [], conflict: [] };
export function on(what, fn) { listeners[what].push(fn); }
function emit(what, ...args) { for (const fn of listeners[what]) fn(...args); }

export function status(text) { emit('status', text); }

let timer = null;
let saving = null;
let dirty = false;

export function setDraft(data) {
  state.draft = { version: data.version, quizes: data.quizes };
  state.problems = data.problems || [];
  state.conflict = false;
  dirty = false;
  emit('problems');
}

export function changed() {
  if (state.conflict) return;
  dirty = true;
  status('Canvis sense desar…');
  clearTimeout(timer);
  timer = setTimeout(save, 700);
}

// Resolves once what was typed so far is on the server (or it could not be).
export async function save() {
  clearTimeout(timer);
  while (saving) await saving;
  if (!dirty || state.conflict || !state.draft) return !state.conflict;
  dirty = false;
  const sent = state.draft;
  status('Desant…');
  saving = call('PUT', `modules/${state.module}/draft`, { version: sent.version, quizes: sent.quizes })
    .then((data) => {
      sent.version = data.version;
      state.problems = data.problems;
      emit('problems');
      status('Desat a les ' + new Date().toLocaleTimeString('ca'));
      return true;
    })
    .catch((e) => {
      if (e instanceof ApiError && e.status === 409) {
        state.conflict = true;
        emit('conflict', e.message);
        status('No desat: hi ha una versió més nova.');
      } else {
        dirty = true;
        status('No s\'ha pogut desar (' + e.message + '). Es tornarà a provar.');
        timer = setTimeout(save, 3000);
      }
      return false;
    });
  const ok = await saving;
  saving = null;
  return ok;
}

// A closed tab or a hidden one sends what is left.
export function saveOnLeave() {
  if (!dirty || state.conflict || !state.draft) return;
  dirty = false;
  call('PUT', `modules/${state.module}/draft`, { version: state.draft.version, quizes: state.draft.quizes }, { keepalive: true })
    .then((d) => { state.draft.version = d.version; })
    .catch(() => { dirty = true; });
}

export function newQuestion() {
  return { title: '', image: '', audio: '', numAnswers: 2, answerType: 0, timer: 0, answers: [
    { text: '', correct: 1, image: '' }, { text: '', correct: 0, image: '' }] };
}

export function newQuiz(theme = 0) {
  const s = SUBJECTS.find((x) => x.theme === theme);
  return { title: '', subjectName: s ? s.name : '', grade: '', theme, character: 0, numQuestions: 3, questions: [] };
}

export function problemsAt(quiz, question = -1, answer = -1, field = null) {
  return state.problems.filter((p) => p.quiz === quiz && p.question === question && p.answer === answer && (field === null || p.field === field));
}
