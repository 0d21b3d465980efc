// The web build's HTTP client (emscripten's fetch) in headless Chromium: the same flags, statuses
// and error texts as the desktop client for answers, HTTP errors, refused and unsupported
// addresses, a server that never answers, a body over the cap, and cancelled requests.
//
//   node http.test.js CAMINS_TOOL TESTS_WWW_DIR CONTENT_DIR
//
// Skipped (77) like playthrough.js when the web build or the browser is missing.
'use strict';

const fs = require('fs');
const http = require('http');
const net = require('net');
const path = require('path');

const [tool, testsWww, content] = process.argv.slice(2);
const harness = require('./harness');
const chromium = harness.ready(path.join(testsWww || '', 'camins_http_probe.html'), 'web test programs');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// The page's own server: the probe program, plus answers camins-tool never gives.
function startOwnServer() {
  const silent = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    if (url.pathname === '/silent') return silent.push(res); // accepted, never answered
    if (url.pathname === '/fault') {
      res.writeHead(500, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' });
      return res.end('server fault');
    }
    if (url.pathname === '/large') {
      // No length announced: the cap must hold while the body arrives.
      res.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' });
      return res.end('x'.repeat(5000));
    }
    const file = path.join(testsWww, path.basename(url.pathname));
    if (!fs.existsSync(file)) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () =>
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => {
        silent.forEach((r) => r.destroy());
        server.close();
      } }),
    ),
  );
}

// A loopback port with nobody listening.
function refusedPort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(`http://127.0.0.1:${port}/`));
    });
  });
}

async function main() {
  const content = await harness.startServer(tool, process.argv[4], path.join(testsWww, '..', 'www'));
  const own = await startOwnServer();
  const refused = await refusedPort();
  const browser = await harness.launch(chromium);
  const results = {};
  try {
    const page = await browser.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
    const query = new URLSearchParams({ base: content.url, other: own.url, refused });
    await page.goto(`${own.url}camins_http_probe.html?${query}`);
    const end = Date.now() + 30000;
    while (!lines.includes('http-probe done')) {
      if (Date.now() > end) throw new Error('the probe did not finish: ' + lines.join('\n'));
      await page.waitForTimeout(50);
    }
    for (const l of lines) {
      if (l.startsWith('pageerror')) throw new Error(l);
      if (l.startsWith('http-probe {')) {
        const r = JSON.parse(l.slice('http-probe '.length));
        results[r.case] = r;
      }
    }
  } finally {
    await browser.close();
    own.close();
    content.process.kill();
  }

  const served = fs.readFileSync(path.join(process.argv[4], 'cicle-inicial/quizes.txt'));
  const picture = fs.readFileSync(path.join(process.argv[4], 'cicle-inicial/pictures/comptar-3-pomes.png'));
  const net_ = (error) => ({ networkError: true, httpError: false, status: 0, bytes: 0, error });
  const expected = {
    text: { networkError: false, httpError: false, status: 200, bytes: served.length, error: '',
            start: served.toString('utf8', 0, 40) },
    picture: { networkError: false, httpError: false, status: 200, bytes: picture.length, error: '' },
    missing: { networkError: false, httpError: true, status: 404, error: 'HTTP/1.1 404 Not Found' },
    'server-fault': { networkError: false, httpError: true, status: 500, bytes: 12,
                      error: 'HTTP/1.1 500 Internal Server Error' },
    refused: net_(`Couldn't connect to server for ${refused}content.json`),
    ftp: net_('Protocol "ftp" not supported'),
    file: net_('Protocol "file" not supported'),
    'not-a-url': net_('URL using bad/illegal format or missing URL'),
    empty: net_('URL using bad/illegal format or missing URL'),
    unparsable: net_('URL using bad/illegal format or missing URL'),
    stall: net_(`No data received for 0.3 s from ${own.url}silent`),
    'over-cap': net_(`Response body larger than 1000 bytes from ${own.url}large`),
    cancelled: net_('Request cancelled'),
    'client-closed': net_('Request cancelled: the HTTP client was closed'),
  };
  if (process.env.CAMINS_WEB_VERBOSE) console.log(JSON.stringify(results, null, 1));
  let failed = 0;
  for (const [name, want] of Object.entries(expected)) {
    const got = results[name];
    const wrong = !got ? ['no result'] : Object.keys(want).filter((k) => got[k] !== want[k] || !got.done);
    if (wrong.length) {
      ++failed;
      console.error(`http ${name}: ${wrong.join(', ')} differ: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
    }
  }
  const passed = Object.keys(expected).length - failed;
  console.log(`web http: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error('web http: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
