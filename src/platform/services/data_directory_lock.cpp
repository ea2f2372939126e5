#include "platform/services/data_directory_lock.h"

#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace pm {

#ifdef __EMSCRIPTEN__

bool DataDirectoryLock::Acquire(const std::filesystem::path&) { return true; }
void DataDirectoryLock::Release() {}

#else

namespace {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

// The process id the holder wrote into the lock file, or "another process".
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "another process";
    std::string_view id(text, static_cast<size_t>(n));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.remove_suffix(1);
    if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) return "another process";
    return "process " + std::string(id);
}

}  // namespace

bool DataDirectoryLock::Acquire(const std::filesystem::path& dataDir) {
    Release();
    mError.clear();
    const std::filesystem::path path = dataDir / kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file we may not write still locks (flock needs no write access).
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && ::access(dataDir.c_str(), W_OK) != 0 && errno == EROFS) {
        // A read-only file system: no process can write here, so there is nothing to race for.
        // The game runs and its saves fail, saying why.
        return true;
    }
    if (fd < 0) {
        mError = "cannot lock the data directory " + dataDir.string() + ": " + ErrorText(errno);
        return false;
    }
    int result;
    do { result = ::flock(fd, LOCK_EX | LOCK_NB); } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            mError = "the data directory " + dataDir.string() + " is in use by " + HolderOf(fd) +
                     "; one game or simulator at a time";
        } else {
            mError = "cannot lock the data directory " + dataDir.string() + ": " + ErrorText(error);
        }
        ::close(fd);
        return false;
    }
    // Ours now: leave our id for a second process to name.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) { [[maybe_unused]] const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0); }
    mFd = fd;
    return true;
}

void DataDirectoryLock::Release() {
    if (mFd < 0) return;
    ::close(mFd);  // closing the last descriptor drops the flock
    mFd = -1;
}

#endif

}  // namespace pm
