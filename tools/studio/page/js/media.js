// Pictures and sounds for a question: uploads (the server checks and names them), the spoken
// "Llegeix-ho", and a recording made here and sent as WAV for the server to encode.
import { call } from './api.js';
import { state } from './state.js';

export async function uploadPicture(file) {
  const data = await call('POST', `upload/${state.module}/picture`, await file.arrayBuffer(), { raw: true });
  return data.address;
}

export async function uploadSound(file) {
  const data = await call('POST', `upload/${state.module}/sound`, await file.arrayBuffer(), { raw: true });
  return data.address;
}

export async function speak(text, theme) {
  const data = await call('POST', `modules/${state.module}/speak`, { text, theme });
  return data.address;
}

// 16-bit mono PCM in a WAV container.
function wav(samples, rate) {
  const out = new DataView(new ArrayBuffer(44 + samples.length * 2));
  const text = (at, s) => { for (let i = 0; i < s.length; i++) out.setUint8(at + i, s.charCodeAt(i)); };
  text(0, 'RIFF'); out.setUint32(4, 36 + samples.length * 2, true); text(8, 'WAVE');
  text(12, 'fmt '); out.setUint32(16, 16, true); out.setUint16(20, 1, true); out.setUint16(22, 1, true);
  out.setUint32(24, rate, true); out.setUint32(28, rate * 2, true); out.setUint16(32, 2, true); out.setUint16(34, 16, true);
  text(36, 'data'); out.setUint32(40, samples.length * 2, true);
  for (let i = 0; i < samples.length; i++) {
    const v = Math.max(-1, Math.min(1, samples[i]));
    out.setInt16(44 + i * 2, v < 0 ? v * 0x8000 : v * 0x7fff, true);
  }
  return out.buffer;
}

export class Recorder {
  async start() {
    this.stream = await navigator.mediaDevices.getUserMedia({ audio: true });
    this.context = new AudioContext();
    const source = this.context.createMediaStreamSource(this.stream);
    this.node = this.context.createScriptProcessor(4096, 1, 1);
    this.chunks = [];
    this.node.onaudioprocess = (e) => this.chunks.push(new Float32Array(e.inputBuffer.getChannelData(0)));
    source.connect(this.node);
    this.node.connect(this.context.destination);
  }

  // Uploads what was recorded; resolves to its address.
  async stop() {
    this.node.disconnect();
    for (const t of this.stream.getTracks()) t.stop();
    const rate = this.context.sampleRate;
    await this.context.close();
    const length = this.chunks.reduce((n, c) => n + c.length, 0);
    const all = new Float32Array(length);
    let at = 0;
    for (const c of this.chunks) { all.set(c, at); at += c.length; }
    const data = await call('POST', `upload/${state.module}/recording`, wav(all, rate), { raw: true });
    return data.address;
  }
}
