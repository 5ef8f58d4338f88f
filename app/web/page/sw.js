// Offline start: every file of the page is kept in a cache. The network is asked first, so a
// new build reaches the player as soon as it is served; without a network the cached copy
// starts the game.
const CACHE = "hookfall-v1";
const FILES = ["index.html", "hookfall.js", "hookfall.wasm", "hookfall.data", "manifest.webmanifest",
               "icon-192.png", "icon-512.png"];
// The start address ("./") is index.html: one download kept under both names.
const ALIASES = {"index.html": ["./"]};

// Each file is fetched once; what the page has loaded already comes from the browser's cache,
// which only asks the server whether it changed.
function keep(cache, file) {
  return fetch(file).then((response) => {
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    const names = [file].concat(ALIASES[file] || []);
    return Promise.all(names.map((name, i) => cache.put(name, i + 1 < names.length ? response.clone() : response)));
  });
}

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
                      .then((cache) => Promise.all(FILES.map((file) => keep(cache, file))))
                      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        // Stored again only when it changed (another ETag): an unchanged file is not rewritten.
        if (response.ok) {
          const copy = response.clone();
          const tag = response.headers.get("ETag");
          event.waitUntil(caches.open(CACHE).then((cache) => cache.match(request).then((old) => {
            if (old && tag && old.headers.get("ETag") === tag) return undefined;
            return cache.put(request, copy);
          })));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true}).then((cached) => cached || Response.error())));
});
