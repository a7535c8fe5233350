# Registers the fuzz run of the calculator and the statement writer, and of the sheet reader, with
# the main build's tests: fuzz/run builds the clang targets beside this build and, after running
# the seeds and the tricky inputs once, fuzzes the calculator for 60 seconds and the sheet reader
# for 30.
add_test(NAME calc_fuzz COMMAND ${CMAKE_SOURCE_DIR}/fuzz/run --build-dir ${CMAKE_BINARY_DIR}/fuzz 60)
set_tests_properties(calc_fuzz PROPERTIES LABELS fuzz TIMEOUT 600)
