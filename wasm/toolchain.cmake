# Toolchain of the wasm build: Emscripten's own toolchain file, found from
# the emcc on PATH, with fixes for Debian's emcc and Node 20, and the flags
# every object and program of the build takes.
#
#   cmake --preset wasm            (or: cmake -DCMAKE_TOOLCHAIN_FILE=wasm/toolchain.cmake)
#
# EMSCRIPTEN_ROOT may name the Emscripten folder (the one with emcc.py) when
# emcc is not on PATH.
if(NOT EMSCRIPTEN_ROOT)
  if(DEFINED ENV{EMSCRIPTEN_ROOT})
    set(EMSCRIPTEN_ROOT "$ENV{EMSCRIPTEN_ROOT}")
  else()
    find_program(DIGITEXT_EM_CONFIG em-config)
    if(NOT DIGITEXT_EM_CONFIG)
      message(FATAL_ERROR "emcc not found: install Emscripten (Debian: apt-get install emscripten) "
                          "or set EMSCRIPTEN_ROOT")
    endif()
    execute_process(COMMAND "${DIGITEXT_EM_CONFIG}" EMSCRIPTEN_ROOT
      OUTPUT_VARIABLE EMSCRIPTEN_ROOT OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(EMSCRIPTEN_ROOT "${EMSCRIPTEN_ROOT}" CACHE PATH "The Emscripten folder (the one with emcc.py)")
endif()

# Node runs the test programs. Emscripten's default emulator line (through
# emcmake) adds --experimental-wasm-threads, which Node 20 refuses; and a
# Node with fetch would fetch the program's .wasm as a URL, and fail on its
# bare path, unless told not to.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(DIGITEXT_NODE NAMES node nodejs REQUIRED)
  set(emulator "${DIGITEXT_NODE}")
  execute_process(COMMAND "${DIGITEXT_NODE}" --no-experimental-fetch -e 0
    RESULT_VARIABLE no_fetch OUTPUT_QUIET ERROR_QUIET)
  if(no_fetch EQUAL 0)
    list(APPEND emulator --no-experimental-fetch)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${emulator}" CACHE STRING "Runs the wasm test programs")
endif()

include("${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

# emcc's JavaScript optimizer needs the acorn parser, which Debian installs
# outside Node's search path (/usr/share/nodejs): when the optimizer cannot
# find it, compile and link through a launcher that adds that folder.
if(NOT DEFINED DIGITEXT_EMCC_NODE_PATH)
  set(DIGITEXT_EMCC_NODE_PATH "")
  find_program(DIGITEXT_NODE NAMES node nodejs)
  if(DIGITEXT_NODE)
    execute_process(COMMAND "${DIGITEXT_NODE}" -e "require('acorn')"
      WORKING_DIRECTORY "${EMSCRIPTEN_ROOT}/tools" RESULT_VARIABLE found OUTPUT_QUIET ERROR_QUIET)
    if(NOT found EQUAL 0 AND EXISTS /usr/share/nodejs/acorn)
      set(DIGITEXT_EMCC_NODE_PATH /usr/share/nodejs)
    endif()
  endif()
  set(DIGITEXT_EMCC_NODE_PATH "${DIGITEXT_EMCC_NODE_PATH}"
    CACHE STRING "NODE_PATH for emcc's JavaScript tools (empty: not needed)")
endif()
if(DIGITEXT_EMCC_NODE_PATH)
  foreach(lang C CXX)
    set(CMAKE_${lang}_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${DIGITEXT_EMCC_NODE_PATH}")
    set(CMAKE_${lang}_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${DIGITEXT_EMCC_NODE_PATH}")
  endforeach()
endif()

# The library reports every failure by a C++ exception, which the C
# interface catches. WebAssembly's own exception handling (Node 17, Chrome
# 95, Firefox 100, Safari 15.2 and later) costs nothing until a throw;
# Emscripten's JavaScript emulation (-fexceptions) routes every call that
# may throw through JavaScript and makes the products and quotients about
# twice as slow. SIMD128 (Chrome 91, Firefox 89, Safari 16.4) lets the
# compiler vectorise the transform loops. Memory grows on demand.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -msimd128")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -msimd128 -sALLOW_MEMORY_GROWTH=1")

# A link at -O3 runs Binaryen's whole-program optimizer, five times as long
# as at -O1 for a test program that then runs about as fast: programs link
# at -O1, and the package's module (wasm/CMakeLists.txt) at -O3.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-O1")
