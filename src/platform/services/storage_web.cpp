#include "platform/services/storage_web.h"

#include <emscripten.h>

namespace pm {

namespace {

// clang-format off
// The state lives on Module.pixelmawStorage so the page's test hook can see when it is idle.
EM_JS(void, pm_storage_start, (const char* path), {
    var state = {dir : UTF8ToString(path), ready : false, persistent : false, busy : false, again : false,
                 taken : false};
    Module.pixelmawStorage = state;
    var start = function() {
        try {
            FS.mkdirTree(state.dir);
            FS.mount(IDBFS, {}, state.dir);
        } catch (e) {
            console.warn("storage: cannot mount " + state.dir + " (" + e + "); progress is not kept after this visit");
            state.ready = true;
            return;
        }
        FS.syncfs(true, function(err) {
            if (err) {
                console.warn("storage: the browser's database is not available (" + err +
                             "); progress is not kept after this visit");
            } else {
                state.persistent = true;
            }
            state.ready = true;
        });
    };
    // One page at a time plays from the database, as one process per data directory on the
    // desktop: two tabs saving in turn would each undo the other's progress. The lock is held
    // until the page goes away.
    if (typeof navigator !== "undefined" && navigator.locks && navigator.locks.request) {
        navigator.locks.request("pixelmaw:" + state.dir, {ifAvailable : true}, function(lock) {
            if (!lock) {
                state.taken = true;
                state.ready = true;
                return;
            }
            start();
            return new Promise(function() {});
        });
    } else {
        start();
    }
});

EM_JS(int, pm_storage_ready, (), { return Module.pixelmawStorage && Module.pixelmawStorage.ready ? 1 : 0; });
EM_JS(int, pm_storage_taken, (), { return Module.pixelmawStorage && Module.pixelmawStorage.taken ? 1 : 0; });
EM_JS(int, pm_storage_persistent, (), { return Module.pixelmawStorage && Module.pixelmawStorage.persistent ? 1 : 0; });
EM_JS(int, pm_storage_syncing, (), {
    var s = Module.pixelmawStorage;
    return s && (s.busy || s.again) ? 1 : 0;
});

EM_JS(void, pm_storage_persist, (), {
    var s = Module.pixelmawStorage;
    if (!s || !s.persistent) return;
    if (s.busy) {
        s.again = true;  // one more sync after this one holds every write made meanwhile
        return;
    }
    s.busy = true;
    var done = function(err) {
        if (err) console.warn("storage: could not write to the browser's database (" + err + ")");
        if (s.again) {
            s.again = false;
            FS.syncfs(false, done);
            return;
        }
        s.busy = false;
    };
    FS.syncfs(false, done);
});
// clang-format on

}  // namespace

void StartBrowserStorage(const char* directory) { pm_storage_start(directory); }
bool IsBrowserStorageReady() { return pm_storage_ready() != 0; }
bool IsBrowserStoragePersistent() { return pm_storage_persistent() != 0; }
bool IsBrowserStorageInUseElsewhere() { return pm_storage_taken() != 0; }
void PersistBrowserStorage() { pm_storage_persist(); }
bool IsBrowserStorageSyncing() { return pm_storage_syncing() != 0; }

}  // namespace pm
