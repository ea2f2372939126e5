/*
 * Wraps C stdio, POSIX calls and std::filesystem so that failure comes back as a result. An atomic
 * write fills a temporary, syncs it if asked, closes it and renames it over the target; a failure
 * once the temporary is open removes it. Appends share WriteAll, which reports success only after
 * the stdio buffer has been flushed.
 */
#include "platform/services/file_system.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pm {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool WriteAll(std::FILE* f, std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size()) return false;
    return std::fflush(f) == 0;
}

}  // namespace

std::optional<std::string> ReadTextFile(const fs::path& path) {
    std::error_code ec;
    // On Linux fopen can open a directory for reading, so directories are turned away first.
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) return std::nullopt;
    std::string text;
    char buffer[16 * 1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) text.append(buffer, n);
    // A read error ends the loop just as the end of the file does; this check keeps a partial text
    // from being returned.
    if (std::ferror(f.get())) return std::nullopt;
    return text;
}

bool WriteFileAtomic(const fs::path& path, std::string_view text, int* error) {
    fs::path temp = path;
    temp += ".tmp";
    const fs::path dir = path.parent_path();
    // The C strings belong to path, temp and dir, which outlive the call. A bare file name has no
    // parent, so its directory becomes ".".
    return WriteFileAtomic(AtomicWritePaths{path.c_str(), temp.c_str(), dir.empty() ? "." : dir.c_str()}, text, true,
                           error);
}

bool WriteFileAtomic(const AtomicWritePaths& paths, std::string_view text, bool syncToDisk, int* error) {
    // Plain system calls: nothing here allocates, so a store can save every few frames.
    // `failure` keeps the errno of the first call that failed: that is the reason worth telling.
    int failure = 0;
    auto check = [&failure](bool ok) {
        // A failure that left errno at 0 is reported as EIO, so the reason is never 0.
        if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
        return ok;
    };
    int fd = ::open(paths.temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!check(fd >= 0)) {
        if (error) *error = failure;
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // An interrupted write moved nothing, so the loop retries from the same offset. A
            // short write only advances done: after 60 of 100 bytes the next call asks for 40.
            if (errno != EINTR) ok = check(false);
            continue;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && (!syncToDisk || check(::fsync(fd) == 0));
    // The close stands left of && so that it runs even after an earlier failure. It comes before
    // the rename because close can still report a write error.
    ok = check(::close(fd) == 0) && ok;
    ok = ok && check(::rename(paths.temp, paths.target) == 0);
    if (!ok) {
        ::unlink(paths.temp);
        if (error) *error = failure;
        return false;
    }
    if (!syncToDisk) return true;
    // The target is already in place here, so failing to open the directory does not undo the
    // success.
    int dirFd = ::open(paths.directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);  // makes the rename survive a power cut; not worth reporting
        ::close(dirFd);
    }
    return true;
}

bool SyncFileToDisk(const char* path, const char* directory) {
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    int dirFd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return ok;
}

bool AppendLine(const fs::path& path, std::string_view text) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "ab"));
    if (!f) return false;
    return WriteAll(f.get(), text) && std::fputc('\n', f.get()) != EOF && std::fflush(f.get()) == 0;
}

bool AppendText(const fs::path& path, std::string_view text) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "ab"));
    if (!f) return false;
    return WriteAll(f.get(), text);
}

bool AppendingFile::Append(const fs::path& path, std::string_view text) {
    // The path matters only while no file is open: until Close, later calls keep writing to the
    // file first opened.
    if (!mFile) mFile = std::fopen(path.c_str(), "ab");
    if (!mFile) return false;
    if (WriteAll(mFile, text)) return true;
    Close();
    return false;
}

void AppendingFile::Close() {
    if (mFile) std::fclose(mFile);
    mFile = nullptr;
}

uint64_t FileSize(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

bool ReplaceFileByRename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

bool EnsureDirectory(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a directory that already exists, so the answer comes
    // from looking at the path afterwards.
    return fs::is_directory(path, ec);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // A rename would silently replace an existing file, so the target is looked for first.
    if (fs::exists(to, ec)) return false;
    fs::rename(from, to, ec);
    return !ec;
}

fs::path DefaultDataDirectory() {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "pixelmaw";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "pixelmaw";
    return fs::path("pixelmaw-data");
}

}  // namespace pm
