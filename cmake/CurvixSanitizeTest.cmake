# Registers the sanitized run with the main build's tests: scripts/test-sanitized builds the
# Qt-free code and its tests with AddressSanitizer and UndefinedBehaviorSanitizer beside this
# build and runs them; a failing test's output ends up in this test's output.
add_test(NAME sanitized_tests
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/test-sanitized --build-dir ${CMAKE_BINARY_DIR}/sanitize)
set_tests_properties(sanitized_tests PROPERTIES LABELS sanitize TIMEOUT 1800)
