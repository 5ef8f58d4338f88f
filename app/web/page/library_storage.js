// The page's lasting storage: the data folder (an in-memory folder) mirrored in IndexedDB.
//
// - One tab owns the saves at a time (a Web Lock): another tab shows that the game is open
//   elsewhere and offers to take over; a tab whose lock is taken stops saving at once, so two
//   tabs never write over each other's progress.
// - A change counts as stored only once its transaction has committed (strict durability where
//   the browser offers it). A failed one stays pending in memory, keyed by file name so the
//   newest content wins, and is written again after a short wait, at the next change, and when
//   the page is hidden. Each failing spell is logged once, and its end too.
// - After the first stored save the browser is asked to keep the storage (its answer logged).
// - A stored entry that is not a plain file (a foreign value or name) is not taken for a
//   missing save: it is kept aside in the "rejected" store and warned about.
//
// Module.hookfallStorage is the state the host and the browser tests read.
mergeInto(LibraryManager.library, {
  $HookfallStorage__deps: ["$FS"],
  $HookfallStorage: {
    LOCK: "hookfall-saves",
    TAKE_OVER: "hookfall-take-over",
    state: null,

    note: function (warning, text) {
      HookfallStorage.state.lines.push((warning ? "W" : "I") + text);
    },

    // A plain file name of the data folder: the only keys that are loaded and written.
    plainName: function (name) {
      return typeof name === "string" && /^[A-Za-z0-9._-]+$/.test(name) && name !== "." && name !== "..";
    },

    open: function (folder) {
      var s = HookfallStorage.state = Module.hookfallStorage = {
        folder: folder, db: null, owner: false, lost: false, loaded: false,
        requested: 0, stored: 0, failures: 0, spells: 0, failing: false, lastMs: 0,
        pending: new Map(), inFlight: 0, retryTimer: 0, retryMs: 0, persistAsked: false, persisted: null,
        rejected: [], lines: [],
      };
      try { FS.mkdir(folder); } catch (e) {}
      var started = false;
      var begin = function () {
        if (started) return;
        started = true;
        s.owner = true;
        if (Module.hookfallElsewhere) Module.hookfallElsewhere(null);
        HookfallStorage.load(function () { Module._HookfallWebStart(); });
      };
      var hold = function () { return new Promise(function () {}); };  // held while the page lives
      var lost = function (error) {
        if (!s.owner || (error && error.name !== "AbortError")) return;
        // Another tab took the saves: nothing more is written from here.
        s.owner = false;
        s.lost = true;
        s.pending.clear();
        clearTimeout(s.retryTimer);
        HookfallStorage.note(true, "Web: the game was opened in another tab; this tab no longer saves");
        if (Module.hookfallElsewhere) Module.hookfallElsewhere(function () {
          try { sessionStorage.setItem(HookfallStorage.TAKE_OVER, "1"); } catch (e) {}
          location.reload();
        });
      };
      var locks = navigator.locks;
      if (!locks || !locks.request) {
        HookfallStorage.note(true, "Web: this browser cannot tell other tabs that the game is open here");
        begin();
        return;
      }
      // A lock that cannot be asked for at all (a page the browser keeps apart) plays alone.
      var refused = function (error) {
        if (error && error.name === "AbortError") {
          lost(error);
          return;
        }
        if (started) return;
        HookfallStorage.note(true, "Web: cannot tell other tabs that the game is open here (" +
                                       String(error && (error.name || error)) + ")");
        begin();
      };
      var grant = function (options) {
        try {
          return locks.request(HookfallStorage.LOCK, options, function (lock) {
            if (!lock) return null;
            begin();
            return hold();
          }).catch(refused);
        } catch (e) {
          refused(e);
          return null;
        }
      };
      var takeOver = false;
      try {
        takeOver = sessionStorage.getItem(HookfallStorage.TAKE_OVER) === "1";
        sessionStorage.removeItem(HookfallStorage.TAKE_OVER);
      } catch (e) {}
      if (takeOver) {
        grant({steal: true});
        return;
      }
      var first = function (lock) {
        if (lock) {
          begin();
          return hold();
        }
        // Open in another tab: wait for it to close, or take over on the player's word.
        var waiting = new AbortController();
        grant({signal: waiting.signal});
        if (Module.hookfallElsewhere) Module.hookfallElsewhere(function () {
          waiting.abort();
          grant({steal: true});
        });
        return null;
      };
      try {
        locks.request(HookfallStorage.LOCK, {ifAvailable: true}, first).catch(refused);
      } catch (e) {
        refused(e);
      }
    },

    load: function (done) {
      var s = HookfallStorage.state;
      var unavailable = function (error) {
        HookfallStorage.note(true, "Web: IndexedDB cannot be used, progress lasts only while the page is open (" +
                                       String(error && (error.name || error)) + ")");
        done();
      };
      var request;
      try {
        request = indexedDB.open("hookfall", 2);
      } catch (e) {
        unavailable(e);
        return;
      }
      request.onupgradeneeded = function () {
        var db = request.result;
        if (!db.objectStoreNames.contains("files")) db.createObjectStore("files");
        if (!db.objectStoreNames.contains("rejected")) db.createObjectStore("rejected");
      };
      request.onerror = function () { unavailable(request.error); };
      request.onsuccess = function () {
        var db = request.result;
        var tx;
        try {
          tx = db.transaction(["files", "rejected"], "readwrite");
        } catch (e) {
          unavailable(e);
          return;
        }
        var files = tx.objectStore("files");
        var aside = tx.objectStore("rejected");
        var cursor = files.openCursor();
        cursor.onsuccess = function () {
          var entry = cursor.result;
          if (!entry) return;
          var name = entry.key;
          if (HookfallStorage.plainName(name) && entry.value instanceof Uint8Array) {
            FS.writeFile(s.folder + "/" + name, entry.value);
          } else {
            // Not a file this game wrote: kept as it is, out of the game's way.
            aside.put(entry.value, entry.key);
            entry.delete();
            s.rejected.push(String(name));
            HookfallStorage.note(true, "Web: a stored entry that is not a save file is kept aside in IndexedDB's" +
                                           " \"rejected\" store --> " + JSON.stringify(String(name)).slice(0, 80));
          }
          entry.continue();
        };
        tx.oncomplete = function () {
          s.db = db;
          s.loaded = true;
          db.onversionchange = function () { db.close(); };
          done();
        };
        tx.onabort = function () { unavailable(tx.error); };
      };
    },

    // Copies a changed file (or its removal) of the data folder to IndexedDB.
    store: function (full) {
      var s = HookfallStorage.state;
      if (!s || !s.owner) return;
      var prefix = s.folder + "/";
      if (full.indexOf(prefix) !== 0) return;
      var name = full.slice(prefix.length);
      if (!HookfallStorage.plainName(name)) return;
      var content = null;
      try {
        content = FS.readFile(full);
      } catch (e) {
        content = null;  // removed
      }
      s.pending.set(name, {content: content, ticket: ++s.requested});
      HookfallStorage.flush();
    },

    // Writes every pending change in one transaction; the newest content of each file wins.
    flush: function () {
      var s = HookfallStorage.state;
      if (!s || !s.owner || s.pending.size === 0) return;
      clearTimeout(s.retryTimer);
      s.retryTimer = 0;
      if (!s.db) {
        HookfallStorage.failed("no database");
        return;
      }
      var batch = [];
      s.pending.forEach(function (change, name) { batch.push([name, change]); });
      var started = performance.now();
      var tx;
      try {
        tx = s.db.transaction("files", "readwrite", {durability: "strict"});
        var files = tx.objectStore("files");
        batch.forEach(function (item) {
          if (item[1].content) files.put(item[1].content, item[0]);
          else files.delete(item[0]);
        });
      } catch (e) {
        if (tx) try { tx.abort(); } catch (ignored) {}
        HookfallStorage.failed(e);
        return;
      }
      s.inFlight++;
      tx.oncomplete = function () {
        s.inFlight--;
        s.lastMs = performance.now() - started;
        batch.forEach(function (item) {
          var now = s.pending.get(item[0]);
          if (now && now.ticket === item[1].ticket) s.pending.delete(item[0]);
          s.stored = Math.max(s.stored, item[1].ticket);
        });
        HookfallStorage.landed();
      };
      tx.onabort = function () {
        s.inFlight--;
        HookfallStorage.failed(tx.error || "the transaction was aborted");
      };
      // Nothing more goes into it: let the browser commit now rather than when it idles.
      if (tx.commit) tx.commit();
    },

    failed: function (error) {
      var s = HookfallStorage.state;
      s.failures++;
      if (!s.failing) {
        s.failing = true;
        s.spells++;
        HookfallStorage.note(true, "Web: the save could not be stored in the browser's IndexedDB, it stays in" +
                                       " memory and is tried again (" + String(error && (error.name || error)) + ")");
      }
      // Without a database nothing would change by trying again.
      if (!s.owner || !s.db || s.pending.size === 0) return;
      s.retryMs = Math.min(s.retryMs ? s.retryMs * 2 : 250, 5000);
      clearTimeout(s.retryTimer);
      s.retryTimer = setTimeout(HookfallStorage.flush, s.retryMs);
    },

    landed: function () {
      var s = HookfallStorage.state;
      s.retryMs = 0;
      if (s.failing) {
        s.failing = false;
        HookfallStorage.note(false, "Web: the save is stored in the browser's IndexedDB again");
      }
      if (s.persistAsked) return;
      s.persistAsked = true;
      var storage = navigator.storage;
      if (!storage || !storage.persist) {
        HookfallStorage.note(false, "Web: this browser cannot be asked to keep the saves");
        return;
      }
      storage.persist().then(function (granted) {
        s.persisted = granted;
        HookfallStorage.note(false, granted ? "Web: the browser keeps the saves (persistent storage granted)"
                                            : "Web: persistent storage not granted, the browser may clear the" +
                                                  " saves when space runs low");
      }, function (error) {
        s.persisted = false;
        HookfallStorage.note(true, "Web: cannot ask the browser to keep the saves (" + String(error) + ")");
      });
    },
  },

  hookfall_storage_open__deps: ["$HookfallStorage"],
  hookfall_storage_open: function (folder) {
    HookfallStorage.open(UTF8ToString(folder));
    // A page that is hidden may be closed or frozen without another word: write what waits.
    var flush = function () { HookfallStorage.flush(); };
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") flush();
    });
    window.addEventListener("pagehide", flush);
    document.addEventListener("freeze", flush);
  },

  hookfall_storage_store__deps: ["$HookfallStorage"],
  hookfall_storage_store: function (path) {
    HookfallStorage.store(UTF8ToString(path));
  },

  hookfall_storage_owner__deps: ["$HookfallStorage"],
  hookfall_storage_owner: function () {
    var s = HookfallStorage.state;
    return s && s.owner ? 1 : 0;
  },

  // The next line for the game's log ("W" or "I" and the text), or null; the caller frees it.
  hookfall_storage_take_line__deps: ["$HookfallStorage", "malloc"],
  hookfall_storage_take_line: function () {
    var s = HookfallStorage.state;
    if (!s || s.lines.length === 0) return 0;
    var line = s.lines.shift();
    var bytes = lengthBytesUTF8(line) + 1;
    var text = _malloc(bytes);
    stringToUTF8(line, text, bytes);
    return text;
  },
});
