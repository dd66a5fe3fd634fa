// Keeps the page's files so that the game plays offline after one visit.
// Network first: online, every file is the server's newest (the page, the
// script and the WebAssembly always match); offline, the last ones kept.
'use strict';
var CACHE = 'zorka-page';
var FILES = ['./', 'zorka.js', 'zorka.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});
self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // Every address of the page (?seed=N, ?lang=en) is the same page.
  var key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(key, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(key, { ignoreSearch: true }).then(function (kept) {
      return kept || new Response('zorka: this page has not been kept for offline use yet', {
        status: 503, headers: { 'Content-Type': 'text/plain; charset=utf-8' }
      });
    });
  }));
});
