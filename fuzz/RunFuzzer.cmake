# Runs one fuzzer for SECONDS on a fresh copy of its seeds, so the committed corpus stays as it is.
# Inputs grow to MAX_LEN bytes, long enough for the seeds near each capacity to cross it.
# Anything found is kept in WORK as crash-*, leak-* or timeout-* beside the corpus it grew.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
file(COPY "${SEEDS}/" DESTINATION "${WORK}/corpus")
execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -max_len=${MAX_LEN} -timeout=10 -rss_limit_mb=1024
            -print_final_stats=1 -artifact_prefix=${WORK}/ "${WORK}/corpus"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input is kept in ${WORK}")
endif()
