// Keeps the whole site in the browser's cache, so that an installed page works without a
// network. The build writes the version (a hash of the site) and the list of files below;
// a new version replaces the old cache once it is complete.
"use strict";

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "programmer-" + VERSION;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name.startsWith("programmer-") && name !== CACHE)
            .map((name) => caches.delete(name)))));
});

// The cache first: every file of the site is in it; anything else goes to the network.
self.addEventListener("fetch", (event) => {
    if (event.request.method !== "GET") return;
    event.respondWith(caches.open(CACHE).then((cache) =>
        cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
