# How long ctest lets each kind of test run before it fails it as timed out, naming it: a test that
# hangs would otherwise stall the whole run until CI's own limit ends it, naming nothing. Each is
# many times the longest of its kind today, so that a slow machine (two cores, every test program
# running at once) under the sanitizers stays well inside it. A build that runs slower still (no
# optimisation, valgrind) raises them.
#   TEST    one test of a test program in a process of its own; the longest, the regular game played
#           to its end, takes about 30 s in the optimised build.
#   PART    a test program run whole in parts (QORV_TEST_PARTS), or its gallery; the longest part
#           takes about 90 s in the sanitizer build with three parts running at once, a few minutes
#           on two cores.
#   FUZZ    a fuzzer, which stops itself after QORV_FUZZ_SECONDS once it has run its seeds.
#   SCRIPT  a check run through a script: the source checks and the installed game's run.
set(QORV_TIMEOUT_TEST 600 CACHE STRING "Seconds ctest gives one test of a test program")
set(QORV_TIMEOUT_PART 1200 CACHE STRING "Seconds ctest gives a part of a test program run in parts")
set(QORV_TIMEOUT_FUZZ 300 CACHE STRING "Seconds ctest gives a fuzzer beyond its own running time")
set(QORV_TIMEOUT_SCRIPT 600 CACHE STRING "Seconds ctest gives a check run through a script")

# qorv_test_timeout(<kind> <test>...): the tests get the timeout of their kind (a fuzzer's also
# counts its own running time).
function(qorv_test_timeout kind)
    set(seconds ${QORV_TIMEOUT_${kind}})
    if(kind STREQUAL "FUZZ")
        math(EXPR seconds "${seconds} + ${QORV_FUZZ_SECONDS}")
    endif()
    set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${seconds})
endfunction()
