# Helpers that give every source folder the same shape: the folder's plain
# sources go into a library, <Name>_test.cpp into one test executable per
# folder, <Name>_bench.cpp into one benchmark executable per folder and every
# <Name>_fuzz.cpp into a libFuzzer target of its own.

# orvek_library_sources(<out-var> <dir>...): the plain sources of the folders.
function(orvek_library_sources out)
  set(result "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(FILTER found EXCLUDE REGEX "_(test|bench|fuzz)\\.cpp$")
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# What each fuzz target's run allows: seconds for one input and megabytes of
# memory for the process (and for one allocation). An input that costs more
# than it carries, or memory that grows from input to input, fails the run.
set(ORVEK_FUZZ_INPUT_SECONDS 5 CACHE STRING "Seconds a fuzz target may spend on one input")
set(ORVEK_FUZZ_RSS_MB 1536 CACHE STRING "Megabytes a fuzz target's process may hold")

# orvek_folder_checks(<name> <dir> LIBS <libs>... [TEST_MAIN <target>]): tests,
# benchmarks and fuzz targets of one folder. The tests' main is GoogleTest's
# unless TEST_MAIN names a library that holds one.
function(orvek_folder_checks name dir)
  cmake_parse_arguments(ARG "" "TEST_MAIN" "LIBS" ${ARGN})
  if(NOT ARG_TEST_MAIN)
    set(ARG_TEST_MAIN GTest::gtest_main)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  if(tests AND ORVEK_TESTS AND NOT ORVEK_FUZZ)
    add_executable(${name}_test ${tests})
    target_link_libraries(${name}_test PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${ARG_TEST_MAIN})
    target_compile_definitions(${name}_test PRIVATE ORVEK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                               ORVEK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Mesa's software rasteriser draws on the calling thread: tests run side by
    # side, and the leak checker has fewer threads to stop at each exit.
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 120
                         WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                         PROPERTIES TIMEOUT 300 LABELS unit
                         ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
                         # A second variable in ENVIRONMENT would split the
                         # property list that the discovery writes.
                         ENVIRONMENT_MODIFICATION "LP_NUM_THREADS=set:0")
  endif()
  if(benches AND ORVEK_BENCH AND NOT ORVEK_FUZZ)
    add_executable(${name}_bench ${benches})
    target_link_libraries(${name}_bench PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  endif()
  if(ORVEK_FUZZ)
    foreach(fuzzer IN LISTS fuzzers)
      get_filename_component(stem ${fuzzer} NAME_WE)
      add_executable(${stem} ${fuzzer})
      target_link_libraries(${stem} PRIVATE ${ARG_LIBS})
      target_link_options(${stem} PRIVATE -fsanitize=fuzzer)
      set(corpus ${PROJECT_BINARY_DIR}/corpus/${stem})
      add_test(NAME ${stem}
               COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${stem}> -DCORPUS=${corpus}
                       -DSEEDS=${dir}/fuzz-seeds/${stem} -DINPUT_SECONDS=${ORVEK_FUZZ_INPUT_SECONDS}
                       -DRSS_MB=${ORVEK_FUZZ_RSS_MB} -P ${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake)
      set_tests_properties(${stem} PROPERTIES LABELS fuzz TIMEOUT 600
                           ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endforeach()
  endif()
endfunction()
