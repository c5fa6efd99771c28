# GoogleTest for the tests. A packaged GoogleTest is built for the system's C++ library
# (libstdc++ on Debian); with another one (clang's libc++) its objects do not link with ours,
# so it is built here from its sources, which Debian ships in /usr/src/googletest.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
  #include <version>
  #ifndef _LIBCPP_VERSION
  #error not libc++
  #endif
  int main() {}" TESTS_USE_LIBCXX)

if(NOT TESTS_USE_LIBCXX)
  find_package(GTest REQUIRED)
  return()
endif()

set(GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest's sources, built when the C++ library is libc++")
if(NOT EXISTS "${GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "libc++ needs GoogleTest built from source: none in ${GOOGLETEST_SOURCE_DIR} "
                      "(set GOOGLETEST_SOURCE_DIR)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its code is not ours: none of our warnings, and no -Werror on it. Its own CMake file
# names the targets GTest::gtest, GTest::gmock and so on, as the packaged one does.
foreach(target gtest gtest_main gmock gmock_main)
  set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS -Wno-error)
endforeach()
