# The page's build under emscripten (emcmake cmake ...; make web does it): what the
# native build finds on the system, the page brings or leaves out.
#
# Debian's emcc runs its JavaScript tools under node and needs Debian's acorn, which
# a node from elsewhere does not find by itself; the link gets NODE_PATH. The
# build-time generators (extras/) run under node as well, on the real file system
# (NODERAWFS), without the fetch that node 20 refuses next to emcmake's flags.
find_program(VELLAMOR_NODE node REQUIRED)
set(VELLAMOR_NODE_PATH /usr/share/nodejs CACHE PATH "Where Debian's node modules (acorn) are")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${VELLAMOR_NODE_PATH})
set(CMAKE_CROSSCOMPILING_EMULATOR ${VELLAMOR_NODE} --no-experimental-fetch)

# -O2 and no debugging information in the page (-Os makes the hot loops several
# times slower; DWARF would triple the download). Exceptions at compile and link, as
# WebAssembly's own: emscripten's JavaScript ones would put a JavaScript frame under
# every call that may throw, where the program's waits cannot suspend it
# (page_runtime.js), and would make the code half as large again.
foreach(config RELEASE RELWITHDEBINFO MINSIZEREL)
  set(CMAKE_CXX_FLAGS_${config} "-O2 -DNDEBUG")
endforeach()
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# CLI11 is only headers, but its package's include folder is the system's, which the
# emscripten build must not see: a copy of its own folder.
set(VELLAMOR_CLI11_HEADERS /usr/include/CLI CACHE PATH "CLI11's header folder")
if(NOT EXISTS ${VELLAMOR_CLI11_HEADERS}/CLI.hpp)
  message(FATAL_ERROR "${VELLAMOR_CLI11_HEADERS} lacks CLI.hpp: install Debian's libcli11-dev "
    "(scripts/install-deps.sh web does), or set VELLAMOR_CLI11_HEADERS")
endif()
file(COPY ${VELLAMOR_CLI11_HEADERS} DESTINATION ${CMAKE_BINARY_DIR}/cli11)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/cli11)

# LZ4's block format from the page's own codec, under LZ4's names.
add_library(vellamor_lz4_block STATIC ${CMAKE_CURRENT_LIST_DIR}/lz4/lz4_block.cpp)
target_include_directories(vellamor_lz4_block PUBLIC ${CMAKE_CURRENT_LIST_DIR}/lz4
  ${CMAKE_CURRENT_LIST_DIR}/lz4/include)
target_link_libraries(vellamor_lz4_block PRIVATE vellamor_warnings)
add_library(PkgConfig::LZ4 ALIAS vellamor_lz4_block)
