# Runs the passage compiler on one source, which must fail without writing a file,
# and prints what it said for the test's pattern to match.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${TOOL}" "${OUT}" "${SOURCE}" RESULT_VARIABLE result ERROR_VARIABLE said)
file(GLOB written "${OUT}/*")
if(result EQUAL 0 OR written)
    message(FATAL_ERROR "the compiler accepted ${SOURCE} (exit ${result}, wrote: ${written})")
endif()
message("${said}")
