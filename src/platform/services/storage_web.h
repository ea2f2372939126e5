// Persistent browser storage for the data directory: an IndexedDB-backed folder (IDBFS).
//
//   StartBrowserStorage("/pixelmaw");            // at start-up: mounts, then reads it in
//   while (!IsBrowserStorageReady()) { ... }      // the game boots once it has been read
//   store.SetAfterWrite(PersistBrowserStorage);   // every flush is written through
//
// Files in the folder live in memory until they are synced out; PersistBrowserStorage starts
// an asynchronous sync and, when one is already running, runs one more after it, so the last
// write always reaches the database. Where the browser offers no IndexedDB (some private
// modes) the folder still works for the visit, and one log line says progress is not kept.
// One page at a time holds the folder (a Web Lock), as one process per data directory on the
// desktop.
#pragma once

namespace pm {

void StartBrowserStorage(const char* directory);
// True once the stored files have been read in (or found unavailable).
bool IsBrowserStorageReady();
// True when another page of the same site holds the folder (the game is open in another tab);
// this page then must not touch it. Known once IsBrowserStorageReady().
bool IsBrowserStorageInUseElsewhere();
// True when the folder is backed by IndexedDB.
bool IsBrowserStoragePersistent();
// Writes the folder out to IndexedDB, asynchronously.
void PersistBrowserStorage();
// True while a sync is running or queued.
bool IsBrowserStorageSyncing();

}  // namespace pm
