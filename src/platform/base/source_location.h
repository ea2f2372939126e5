// SourceLocation: the file and line a call comes from, filled in by the compiler through a
// defaulted argument (SourceLocation::current()), as std::source_location does.
//
// The browser build's C++ library (libc++ 13) has no <source_location>; there the compiler's
// own builtins fill in the same fields.
#pragma once

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace pm {

#if defined(__cpp_lib_source_location)

using SourceLocation = std::source_location;

#else

class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                            const char* function = __builtin_FUNCTION()) noexcept {
        SourceLocation at;
        at.mFile = file;
        at.mLine = line;
        at.mFunction = function;
        return at;
    }
    constexpr const char* file_name() const noexcept { return mFile; }
    constexpr unsigned line() const noexcept { return mLine; }
    constexpr unsigned column() const noexcept { return 0; }  // the builtins give no column
    constexpr const char* function_name() const noexcept { return mFunction; }

private:
    const char* mFile = "";
    unsigned mLine = 0;
    const char* mFunction = "";
};

#endif

}  // namespace pm
