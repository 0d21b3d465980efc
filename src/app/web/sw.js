// The game's service worker, so that a tablet opens and plays the game without a network.
//
// - The files of one build (page, script, program, packed assets, manifest, icons) are kept
//   together in a cache named after the build, fetched whole when this worker installs; the
//   caches of other builds go when it takes over. The page is asked of the network first (a new
//   build on the server starts at once); the build's files never change under their names.
// - The packaged defaults' pictures and sounds, served beside the page rather than packed, are
//   fetched in the background once the page asks (after the game's first frame) into a cache
//   named after their contents, so that a tablet opened once plays them offline; what is missing
//   is fetched again at the next start. The game asks for them like any download.
// - Everything else the game downloads (each module's quizzes, pictures and sounds) is kept as
//   last downloaded, and handed over only when the network fails or is slow to answer, so that a
//   teacher's new content reaches the tablet whenever it is online.
//
// scripts/web-package writes the build's name and its list of files, and the served assets' name
// and list, in place of the four marks.
'use strict';

const BUILD = '@CAMINS_BUILD@';
const BUILD_FILES = '@CAMINS_FILES@'.split(' ');
const BUILD_CACHE = 'camins-build-' + BUILD;
const MEDIA = '@CAMINS_MEDIA@'.split(' ').filter((f) => f);
const MEDIA_CACHE = 'camins-media-@CAMINS_MEDIA_BUILD@';
const CONTENT_CACHE = 'camins-content-1';
// With a copy kept, how long the network may take to start answering before the copy is used: a
// child is waiting. Shorter than the game's own wait for a module it has a copy of (4 s of
// silence), so that the game gets this copy, pictures and all, rather than giving up itself.
const NETWORK_WAIT_MS = 3000;
// Pictures and sounds of content long replaced go first once this many downloads are kept.
const CONTENT_ENTRIES = 400;

const PAGE = new URL('./', self.location).href;
const PAGE_NAMES = new Set([PAGE, new URL('camins.html', PAGE).href]);
const BUILD_URLS = new Set(BUILD_FILES.map((f) => new URL(f, PAGE).href));
const MEDIA_URLS = new Set(MEDIA.map((f) => new URL(f, PAGE).href));
// How many served assets are fetched at once in the background: the game's own downloads go on.
const MEDIA_FETCHES = 3;
// Another build's files (a newer page while this worker still runs) come from the network as they
// are: kept in neither cache, they cannot mix with this build's.
const VERSIONED = /\/camins\.[0-9a-f]{8,}\.[a-z]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(BUILD_CACHE);
    // All or nothing: a build half cached never takes over.
    await cache.addAll(BUILD_FILES.map((f) =>
      new Request(new URL(f, PAGE).href, { cache: VERSIONED.test(f) ? 'default' : 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if ((name.startsWith('camins-build-') && name !== BUILD_CACHE) ||
          (name.startsWith('camins-media-') && name !== MEDIA_CACHE))
        await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || (url.protocol !== 'http:' && url.protocol !== 'https:')) return;
  url.search = '';
  url.hash = '';
  if (request.mode === 'navigate') {
    if (PAGE_NAMES.has(url.href)) event.respondWith(page(request));
  } else if (BUILD_URLS.has(url.href)) {
    event.respondWith(buildFile(request, url.href));
  } else if (MEDIA_URLS.has(url.href)) {
    event.respondWith(mediaFile(event, request, url.href));
  } else if (!(url.origin === self.location.origin && VERSIONED.test(url.pathname))) {
    event.respondWith(content(event, request));
  }
});

// The network's answer, or `fallback` when none has come within `waitMs` or the network failed.
function within(network, fallback, waitMs) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => resolve(fallback), waitMs);
    network.then(
      (response) => {
        clearTimeout(timer);
        resolve(response);
      },
      () => {
        clearTimeout(timer);
        resolve(fallback);
      });
  });
}

async function page(request) {
  const kept = await caches.match(PAGE, { cacheName: BUILD_CACHE });
  const network = fetch(request);
  return kept ? within(network, kept, NETWORK_WAIT_MS) : network;
}

async function buildFile(request, href) {
  const kept = await caches.match(href, { cacheName: BUILD_CACHE });
  return kept || fetch(request);
}

// The page's word, once the game has drawn its first frame: the served assets, kept.
self.addEventListener('message', (event) => {
  if (event.data === 'keep-media') event.waitUntil(keepMedia());
});

async function mediaFile(event, request, href) {
  const cache = await caches.open(MEDIA_CACHE);
  const kept = await cache.match(href);
  if (kept) return kept;
  const network = fetch(request);
  event.waitUntil(network.then((response) => {
    if (response.status === 200) return cache.put(href, response.clone());
  }).catch(() => {}));
  return network;
}

async function keepMedia() {
  const cache = await caches.open(MEDIA_CACHE);
  const kept = new Set((await cache.keys()).map((r) => r.url));
  const missing = [...MEDIA_URLS].filter((href) => !kept.has(href));
  let failed = 0;
  const fetchSome = async () => {
    for (let href = missing.shift(); href; href = missing.shift()) {
      try {
        const response = await fetch(href, { cache: 'no-cache' });
        if (response.status === 200) await cache.put(href, response);
        else failed++;
      } catch (e) {
        failed++;
      }
    }
  };
  await Promise.all(Array.from({ length: MEDIA_FETCHES }, fetchSome));
  if (failed)
    console.log(`Camins: ${failed} of the packaged pictures and sounds cannot be kept for offline ` +
                'play yet; they are fetched again at the next start');
}

async function content(event, request) {
  const cache = await caches.open(CONTENT_CACHE);
  const kept = await cache.match(request, { ignoreVary: true });
  const network = fetch(request);
  // Kept whenever it comes, also after the copy went to the game. Only a whole answer the page
  // may read is kept; an error status is the server's word and passes as it is.
  event.waitUntil(network.then((response) => {
    if (response.status === 200 && (response.type === 'basic' || response.type === 'cors'))
      return keep(cache, request, response.clone());
  }).catch(() => {}));
  return kept ? within(network, kept, NETWORK_WAIT_MS) : network;
}

async function keep(cache, request, response) {
  try {
    await cache.put(request, response);
    const keys = await cache.keys();
    for (let i = 0; i < keys.length - CONTENT_ENTRIES; ++i) await cache.delete(keys[i]);
  } catch (e) {
    // A full storage keeps the older copies; the game has what it downloaded.
    console.log('Camins: a download cannot be kept for offline play: ' + e);
  }
}
