# Registers the fuzz run of the calculator and the statement writer with the main build's tests:
# fuzz/run builds the clang target beside this build and fuzzes for 60 seconds after running the
# seeds and the tricky inputs once.
add_test(NAME calc_fuzz COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run --build-dir ${CMAKE_BINARY_DIR}/fuzz 60)
set_tests_properties(calc_fuzz PROPERTIES LABELS fuzz TIMEOUT 600)
