# Runs one libFuzzer target for a bounded time on a corpus seeded from the
# folder's fuzz-seeds/<target> (when present) and from what the run writes;
# an input that takes longer than INPUT_SECONDS, or a process (or one
# allocation) beyond RSS_MB megabytes, fails it.
set(SECONDS $ENV{ORVEK_FUZZ_SECONDS})
if(NOT SECONDS)
  set(SECONDS 20)
endif()
file(MAKE_DIRECTORY ${CORPUS})
set(dirs ${CORPUS})
if(EXISTS ${SEEDS})
  list(APPEND dirs ${SEEDS})
endif()
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=${INPUT_SECONDS} -rss_limit_mb=${RSS_MB}
                        -print_final_stats=1 ${dirs}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
