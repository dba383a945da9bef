# Dependency provider of the wasm build (CMAKE_PROJECT_TOP_LEVEL_INCLUDES):
# there is no GoogleTest built for wasm to find, so find_package(GTest)
# builds one from the GoogleTest sources (Debian's googletest package puts
# them in /usr/src/googletest) with the same toolchain, without threads.
# Every other package is looked up as usual.
set(DIGITEXT_GOOGLETEST_SOURCE /usr/src/googletest
  CACHE PATH "GoogleTest sources, built into the wasm tests")

macro(digitext_wasm_provide_dependency method name)
  if("${name}" STREQUAL "GTest")
    if(NOT TARGET GTest::gtest)
      if(NOT EXISTS "${DIGITEXT_GOOGLETEST_SOURCE}/CMakeLists.txt")
        message(FATAL_ERROR "the wasm tests need the GoogleTest sources in "
                            "DIGITEXT_GOOGLETEST_SOURCE (Debian: apt-get install googletest), "
                            "or -DDIGITEXT_BUILD_TESTS=OFF")
      endif()
      set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
      set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      add_subdirectory("${DIGITEXT_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
      if(NOT TARGET GTest::gtest)  # older GoogleTest releases name no aliases
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
      endif()
    endif()
    set(GTest_FOUND TRUE)
  else()
    find_package(${name} ${ARGN} BYPASS_PROVIDER)
  endif()
endmacro()

cmake_language(SET_DEPENDENCY_PROVIDER digitext_wasm_provide_dependency
  SUPPORTED_METHODS FIND_PACKAGE)
