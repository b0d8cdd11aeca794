// Keeps Toy Phone playable offline. The page puts each asset file into this build's cache as it
// fetches it; this worker keeps the page itself and both programs, and answers every request
// from the cache first. The build writes its version and file list below.
'use strict';
const VERSION = '@VERSION@';
const CORE = @CORE@;
const CACHE = 'toyphone-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('toyphone-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // The file list is asked for afresh while online, so a new build is noticed.
  const fresh = new URL(request.url).pathname.endsWith('/files.json');
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    if (fresh) {
      try {
        return await fetch(request);
      } catch (e) {
        const kept = await cache.match(request, { ignoreSearch: true });
        if (kept) return kept;
        throw e;
      }
    }
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) cache.put(request, response.clone()).catch(() => {});
    return response;
  })());
});
