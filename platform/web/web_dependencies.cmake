# The header-only libraries of the native build, from the same Debian packages, for the wasm
# compiler. Their folders are linked into one folder of the build so that the compiler sees
# these headers and none of the host's C library.
set(TILEFALL_WEB_SYSTEM_HEADERS "/usr/include" CACHE PATH "Where the Debian header packages live")
set(web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(dir fmt nlohmann glm stb)
  if(NOT EXISTS ${TILEFALL_WEB_SYSTEM_HEADERS}/${dir})
    message(FATAL_ERROR "${TILEFALL_WEB_SYSTEM_HEADERS}/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK ${TILEFALL_WEB_SYSTEM_HEADERS}/${dir} ${web_headers}/${dir} SYMBOLIC)
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${web_headers})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_headers})
set(GLM_INCLUDE_DIR ${web_headers})

# Types register themselves from static initialisers, so libraries are linked whole here too.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# libc++ 13 has coroutines only as std::experimental (engine/routine/coroutine_compat.h), which
# the compiler marks as going away in a later release.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emscripten's JavaScript tools need Debian's node modules (acorn), which a node not from
# Debian does not look for by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The engine reports a hook's exception and goes on, so the browser build catches exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
