#include "app/web/WebStorage.h"

#include <emscripten.h>

namespace web {

namespace {

// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    const storage = Module.hookfallStorage = {requested: 0, stored: 0, failures: 0, busy: false,
                                              again: false, lastMs: 0, loaded: false};
    try {
        FS.mkdir(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, function(err) {
        storage.loaded = !err;
        if (err) console.warn("Hookfall: cannot read the saved files from IndexedDB", err);
        Module._HookfallWebStart();
    });
});

EM_JS(void, SyncToIndexedDb, (), {
    const storage = Module.hookfallStorage;
    storage.requested++;
    if (storage.busy) {
        storage.again = true;
        return;
    }
    function run() {
        storage.busy = true;
        const upTo = storage.requested;
        const started = performance.now();
        FS.syncfs(false, function(err) {
            storage.busy = false;
            if (err) {
                storage.failures++;
                console.error("Hookfall: cannot store the save in IndexedDB", err);
            } else {
                storage.stored = upTo;
                storage.lastMs = performance.now() - started;
            }
            if (storage.again) {
                storage.again = false;
                run();
            }
        });
    }
    run();
});

EM_JS(int, FailureCount, (), { return Module.hookfallStorage ? Module.hookfallStorage.failures : 0; });
// clang-format on

}  // namespace

void LoadDataFolderThenStart() {
    MountAndLoad(kDataFolder);
}

void StoreDataFolder() {
    SyncToIndexedDb();
}

int StorageFailures() {
    return FailureCount();
}

}  // namespace web
