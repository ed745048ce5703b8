# Debian's hardening for what a user installs (the package preset sets BROLIK_HARDENING): the
# flags dpkg-buildflags gives a Debian package with every hardening feature on (stack protector,
# _FORTIFY_SOURCE, format checks, read-only relocations bound at start), passed as debhelper
# passes them, ahead of the build type's own; and position-independent executables. Where
# dpkg-buildflags is missing, the same flags as it gives on Debian 12.
option(BROLIK_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" OFF)
if(NOT BROLIK_HARDENING)
  return()
endif()

find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
set(BROLIK_HARDENING_CPPFLAGS "-Wdate-time -D_FORTIFY_SOURCE=2")
set(BROLIK_HARDENING_CXXFLAGS "-g -O2 -fstack-protector-strong -Wformat -Werror=format-security")
set(BROLIK_HARDENING_LDFLAGS "-Wl,-z,relro -Wl,-z,now")
if(DPKG_BUILDFLAGS_EXECUTABLE)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so that its -ffile-prefix-map names the tree, not where cmake ran.
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(status EQUAL 0)
      set(BROLIK_HARDENING_${kind} "${flags}")
    endif()
  endforeach()
endif()
message(STATUS "Hardening: ${BROLIK_HARDENING_CPPFLAGS} ${BROLIK_HARDENING_CXXFLAGS} | ${BROLIK_HARDENING_LDFLAGS} | PIE")
string(PREPEND CMAKE_CXX_FLAGS "${BROLIK_HARDENING_CPPFLAGS} ${BROLIK_HARDENING_CXXFLAGS} ")
string(PREPEND CMAKE_EXE_LINKER_FLAGS "${BROLIK_HARDENING_LDFLAGS} ")
string(PREPEND CMAKE_SHARED_LINKER_FLAGS "${BROLIK_HARDENING_LDFLAGS} ")

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
