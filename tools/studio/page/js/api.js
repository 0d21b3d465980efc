// The studio's server: every request carries the teacher's key in a header (never a cookie, so
// no other site can make this browser write), kept for this tab only.
const STORE = 'camins-studio-key';

export function takeKey() {
  const m = location.hash.match(/^#key=([0-9a-f]{64})$/);
  if (m) {
    sessionStorage.setItem(STORE, m[1]);
    // Out of the address bar, the history and any screenshot.
    history.replaceState(null, '', location.pathname + location.search);
  }
  return sessionStorage.getItem(STORE);
}

export class ApiError extends Error {
  constructor(status, data) {
    super((data && data.error) || `Error ${status}`);
    this.status = status;
    this.data = data;
  }
}

// JSON in and out; `raw` sends the bytes as they are (an upload). Resolves to the answer's data
// for a 2xx status, rejects with ApiError otherwise and with TypeError when the server is gone.
export async function call(method, path, body, { raw = false, blob = false, keepalive = false } = {}) {
  const headers = { 'X-Camins-Key': sessionStorage.getItem(STORE) || '' };
  let payload;
  if (body !== undefined) {
    if (raw) {
      payload = body;
      headers['Content-Type'] = 'application/octet-stream';
    } else {
      payload = JSON.stringify(body);
      headers['Content-Type'] = 'application/json';
    }
  }
  const res = await fetch('/studio/api/' + path, { method, headers, body: payload, keepalive, credentials: 'omit', cache: 'no-store' });
  if (blob && res.ok) return res.blob();
  let data = null;
  const type = res.headers.get('Content-Type') || '';
  if (type.startsWith('application/json')) data = await res.json();
  else data = { text: await res.text() };
  if (!res.ok) throw new ApiError(res.status, data);
  return data;
}
