# Registers the clang build with the main build's tests: scripts/test-clang builds everything in
# Release with clang 14 beside this build, warnings as errors; a warning or an error ends up in
# this test's output.
add_test(NAME clang_build
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-clang --build-dir ${CMAKE_BINARY_DIR}/clang)
set_tests_properties(clang_build PROPERTIES LABELS clang TIMEOUT 1800)
