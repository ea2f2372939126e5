/*
 * Turns a failed manager check into one log line per call site. The missing pointer type is
 * reduced to a bare class name and the source path to its file name, while a process-wide set
 * behind a mutex remembers which places have already reported.
 */
#include "core/manager_guard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/log.h"

namespace pm {
namespace {

// "pm::HoleManager*" -> "HoleManager".
std::string ManagerName(const std::type_info& pointerType) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(pointerType.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : pointerType.name();
    if (!name.empty() && name.back() == '*') name.pop_back();
    // After the star is dropped, "pm::HoleManager" has its last "::" at 2, so the first 4
    // characters go.
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::string_view FileName(const char* path) {
    std::string_view file(path);
    if (const size_t slash = file.find_last_of('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return file;
}

}  // namespace

namespace detail {

bool ReportMissingManager(const ManagerCheckSite& site, const std::type_info* missing) {
    static std::mutex lock;
    static std::set<std::pair<std::string, unsigned>> reported;
    {
        std::lock_guard<std::mutex> hold(lock);
        // The key is file and line alone, so a different manager missing at the same line later
        // stays silent; the result is true either way, so the caller still skips its work.
        if (!reported.emplace(site.where.file_name(), site.where.line()).second) return true;
    }
    const std::string what = missing ? "the " + ManagerName(*missing) : std::string("the game manager");
    const std::string_view file = FileName(site.where.file_name());
    LogWarningF("%.*s:%u: runs without %s; skipped (logged once)", static_cast<int>(file.size()), file.data(),
                static_cast<unsigned>(site.where.line()), what.c_str());
    return true;
}

}  // namespace detail
}  // namespace pm
