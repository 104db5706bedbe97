// The service worker: on the first visit it caches every file of this build under a
// cache named for the build, then answers every request from that cache, so the game
// starts with no network. A new build comes with a new list and name: it is cached
// whole, takes over, and the old cache is deleted.
"use strict";

const CACHE = "@CACHE@";
const FILES = @FILES@;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith("quillmarsh-") && n !== CACHE)
            .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    // The page's own address may carry options (?scene=...): it is still the one page.
    const isPage = event.request.mode === "navigate";
    event.respondWith(caches.open(CACHE)
        .then((cache) => cache.match(isPage ? "index.html" : event.request, {ignoreSearch: isPage}))
        .then((cached) => cached || fetch(event.request)));
});
