/*
 * Mirrors one flat folder of the in-memory file system into IndexedDB. OpenAndLoad creates the
 * shared state in Module.hookfallStorage, copies the stored entries into the folder and then
 * starts the game. StoreChange later writes each changed file back through that state, so
 * OpenAndLoad has to be called first. Both return before their database work is done; callbacks
 * finish it.
 */
#include "app/web/WebStorage.h"

#include <emscripten.h>

namespace web {

namespace {

// Files live in the object store "files" of the database "hookfall", keyed by their name in
// the data folder. Names read back are checked: only plain file names are written.
// clang-format off
EM_JS(void, OpenAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    const storage = Module.hookfallStorage = {folder: path, db: null, requested: 0, stored: 0, settled: 0,
                                              failures: 0, lastMs: 0, loaded: false};
    try {
        // Throws when the folder already exists; loading then goes on with it.
        FS.mkdir(path);
    } catch (e) {
    }
    let started = false;
    const start = function() {
        // Several callbacks lead here, and the game must be started only once.
        if (started) return;
        started = true;
        Module._HookfallWebStart();
    };
    const unavailable = function(error) {
        // The db field stays null on this path, so each later change in the folder counts as a
        // failure.
        console.warn("Hookfall: IndexedDB cannot be used; progress lasts only while the page is open", error);
        start();
    };
    let request;
    try {
        request = indexedDB.open("hookfall", 1);
    } catch (e) {
        unavailable(e);
        return;
    }
    request.onupgradeneeded = function() { request.result.createObjectStore("files"); };
    request.onerror = function() { unavailable(request.error); };
    request.onsuccess = function() {
        const db = request.result;
        const tx = db.transaction("files", "readonly");
        const cursor = tx.objectStore("files").openCursor();
        cursor.onsuccess = function() {
            const entry = cursor.result;
            // A null cursor marks the end of the entries; the start waits for the transaction to
            // complete.
            if (!entry) return;
            const name = entry.key;
            // The pattern has no anchors, so the whole name must equal the match: "a/b" matches
            // only "a" and is skipped.
            const plain = typeof name === "string" ? name.match(/[A-Za-z0-9._-]+/) : null;
            if (plain && plain[0] === name && name !== "." && name !== ".." && entry.value instanceof Uint8Array) {
                FS.writeFile(path + "/" + name, entry.value);
            }
            entry.continue();
        };
        tx.oncomplete = function() {
            // Set only after the full load; a change reported earlier finds no database.
            storage.db = db;
            storage.loaded = true;
            start();
        };
        tx.onerror = function() { unavailable(tx.error); };
    };
});

// With the folder "/hookfall", "/hookfall/save" is stored under "save", while "/hookfall/a/b" is
// ignored because of its second slash.
EM_JS(void, StoreChange, (const char* changed), {
    const storage = Module.hookfallStorage;
    const full = UTF8ToString(changed);
    const prefix = storage.folder + "/";
    if (!full.startsWith(prefix) || full.indexOf("/", prefix.length) >= 0) return;
    const name = full.slice(prefix.length);
    const ticket = ++storage.requested;
    const settle = function(ok, error) {
        storage.settled = ticket;
        if (ok) {
            storage.stored = ticket;
        } else {
            storage.failures++;
            console.error("Hookfall: cannot store " + name + " in IndexedDB", error);
        }
    };
    if (!storage.db) {
        settle(false, "no database");
        return;
    }
    let content = null;
    try {
        // Read now, before the asynchronous write, so a later change to the file cannot alter what
        // this transaction stores.
        content = FS.readFile(full);
    } catch (e) {
        content = null;  // removed
    }
    const started = performance.now();
    let tx;
    try {
        tx = storage.db.transaction("files", "readwrite");
        const files = tx.objectStore("files");
        // An empty file still gives an array, which is truthy, so it is stored and not deleted.
        if (content) files.put(content, name);
        else files.delete(name);
    } catch (e) {
        settle(false, e);
        return;
    }
    tx.oncomplete = function() {
        storage.lastMs = performance.now() - started;
        settle(true);
    };
    tx.onabort = function() { settle(false, tx.error); };
});

EM_JS(int, FailureCount, (), { return Module.hookfallStorage ? Module.hookfallStorage.failures : 0; });
// clang-format on

}  // namespace

void LoadDataFolderThenStart() {
    OpenAndLoad(kDataFolder);
}

void StoreFile(const std::string& path) {
    StoreChange(path.c_str());
}

int StorageFailures() {
    return FailureCount();
}

}  // namespace web
