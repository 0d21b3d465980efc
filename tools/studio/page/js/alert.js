// One message that needs the teacher's attention, read out at once; closed by its button.
import { h, clear } from './dom.js';

export function alertText(text, action) {
  const box = document.getElementById('alert');
  clear(box);
  box.append(h('span', { text }));
  if (action) box.append(h('button', { text: action.text, on: { click: () => { clear(box); action.run(); } } }));
  const close = h('button', { text: 'Tanca', on: { click: () => clear(box) } });
  box.append(close);
  close.focus();
}
