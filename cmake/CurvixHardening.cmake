# Debian's hardening for the programs that the package `cpack -G DEB` makes, as Debian's own
# packages are hardened: fortified C library calls, the stack protector, format-string checks,
# and read-only relocations bound at load time (RELRO and BIND_NOW; the programs are
# position-independent by the compiler's default). The flags are dpkg-buildflags' own: those
# that its hardening features add, found as the difference between all of them on and all of
# them off. What dpkg-buildflags gives besides (-g -O2 and the reproducibility flags) is left to
# the build type, which stays in force.
#
# The hardening covers the code of the programs: the folders that make their libraries and the
# programs themselves, so the tests and benchmarks run that code as it is shipped. The tests' own
# files are built as before; the fortified C library would only add warn_unused_result to calls
# whose results they do not need.
#
# A Debian packaging that passes dpkg-buildflags' CPPFLAGS, CXXFLAGS and LDFLAGS in the
# environment, as debhelper does, needs no option: CMake takes those flags for everything.

# Hardens every target made in the given source folders: compiled with the flags, and the
# programs among them linked with them. Does nothing without CURVIX_HARDENING.
function(curvix_harden_folders)
  if(NOT CURVIX_HARDENING)
    return()
  endif()
  foreach(folder ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
        target_compile_options(${target} PRIVATE ${CURVIX_HARDENING_COMPILE})
      endif()
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${CURVIX_HARDENING_LINK})
      endif()
    endforeach()
  endforeach()
endfunction()

option(CURVIX_HARDENING "Compile and link with the hardening flags of dpkg-buildflags" OFF)
if(NOT CURVIX_HARDENING)
  return()
endif()

find_program(CURVIX_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT CURVIX_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "CURVIX_HARDENING=ON needs dpkg-buildflags (Debian package dpkg-dev); "
                      "scripts/setup installs it")
endif()
if(CURVIX_SANITIZE)
  message(FATAL_ERROR "CURVIX_HARDENING=ON and CURVIX_SANITIZE=ON do not go together: "
                      "AddressSanitizer checks the C library calls itself")
endif()
# The fortified calls are checked only in optimized code: at -O0 the C library warns and
# leaves them out.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  message(FATAL_ERROR "CURVIX_HARDENING=ON needs an optimized build type, not Debug")
endif()

# The words that DEB_BUILD_MAINT_OPTIONS=hardening=+all gives for `kind` and hardening=-all
# does not.
function(curvix_hardening_flags kind result)
  foreach(setting +all -all)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${setting}
              ${CURVIX_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
    endif()
    separate_arguments(flags${setting} UNIX_COMMAND "${flags}")
  endforeach()
  if(flags-all)
    list(REMOVE_ITEM flags+all ${flags-all})
  endif()
  set(${result} ${flags+all} PARENT_SCOPE)
endfunction()

curvix_hardening_flags(CPPFLAGS hardening_cppflags)
curvix_hardening_flags(CXXFLAGS hardening_cxxflags)
curvix_hardening_flags(LDFLAGS hardening_ldflags)
if(NOT hardening_cppflags MATCHES "_FORTIFY_SOURCE" OR NOT hardening_ldflags MATCHES "-z,now")
  message(FATAL_ERROR "dpkg-buildflags gives no fortify or bindnow flags: "
                      "${hardening_cppflags} ${hardening_ldflags}")
endif()
set(CURVIX_HARDENING_COMPILE ${hardening_cppflags} ${hardening_cxxflags})
set(CURVIX_HARDENING_LINK ${hardening_ldflags})
list(JOIN CURVIX_HARDENING_COMPILE " " shown_compile)
list(JOIN CURVIX_HARDENING_LINK " " shown_link)
message(STATUS "Hardening: compiling with ${shown_compile}, linking with ${shown_link}")
