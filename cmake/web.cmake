# The browser build (emcmake cmake, Debian's emscripten). Included by the top CMakeLists.txt.
#
# Header-only libraries come from Debian's /usr/include, but that folder must never be on the
# include path of a WebAssembly build (it would pull in the host's C library headers), so each
# library gets a link in a folder of its own.
set(PIXELMAW_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${PIXELMAW_WEB_INCLUDE})
foreach(library nlohmann)
  if(NOT EXISTS /usr/include/${library})
    message(FATAL_ERROR "web build: /usr/include/${library} is missing (scripts/install-deps.sh installs it)")
  endif()
  file(CREATE_LINK /usr/include/${library} ${PIXELMAW_WEB_INCLUDE}/${library} SYMBOLIC)
endforeach()
add_library(pixelmaw_web_nlohmann INTERFACE)
target_include_directories(pixelmaw_web_nlohmann SYSTEM INTERFACE ${PIXELMAW_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS pixelmaw_web_nlohmann)

# Content files are parsed with exceptions (a broken file is one clear line, not a crash), so
# the browser build keeps C++ exceptions on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its C++ library (libc++ 13) keeps coroutines in std::experimental (see routine.h); clang 14
# takes them from there with a warning per coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The game page's module: pixelmaw.js + pixelmaw.wasm + pixelmaw.data (the assets, fetched
# before main runs). The page (web/index.html) is ours; emscripten's template is not used.
function(pixelmaw_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # FS lets a test read and write the stored files (window.Module.FS); the page's own code
    # needs ccall and UTF8ToString.
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
    -lidbfs.js
    --preload-file ${CMAKE_BINARY_DIR}/assets@/assets)
endfunction()
