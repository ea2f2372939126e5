// DataDirectoryLock: one process per data directory. Two processes saving into one directory
// would race on the store's temporary file; the second one to start is refused instead.
//
//   DataDirectoryLock lock;
//   if (!lock.Acquire(dir)) { fprintf(stderr, "%s\n", lock.Error().c_str()); return 1; }
//   ... use the directory; the lock goes with the object (or the process, however it ends)
//
// The lock is an advisory flock on "<dir>/pixelmaw.lock", which holds the owner's process id so
// the refusal can name it. The system drops it when the process dies, even by SIGKILL, so a
// crash never leaves the directory locked. The browser build has one page per storage and no
// flock: there Acquire always succeeds.
#pragma once

#include <filesystem>
#include <string>

namespace pm {

class DataDirectoryLock {
public:
    static constexpr const char* kFileName = "pixelmaw.lock";

    DataDirectoryLock() = default;
    ~DataDirectoryLock() { Release(); }
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    // Takes the lock of an existing directory without waiting. False, with the reason in
    // Error() (the directory is in use by process N, or the lock file cannot be made), when
    // another process holds it; nothing in the directory is changed then.
    bool Acquire(const std::filesystem::path& dataDir);
    void Release();
    bool IsHeld() const { return mFd >= 0; }
    const std::string& Error() const { return mError; }

private:
    int mFd = -1;
    std::string mError;
};

}  // namespace pm
