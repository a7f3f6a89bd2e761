# Every test ends by itself. A test names a limit of its own (TIMEOUT) only where it needs more than
# LM_TIME_LIMIT, the limit of every other test: room for the sanitizer build on a machine loaded
# far past its processors.
set(LM_TIME_LIMIT 600)
# No limit is longer than this: a test that needs more is to be made shorter.
set(LM_LONGEST_TIME_LIMIT 1800)

# lm_limit_script_tests(): for each test added in the current directory with add_test (the scripts;
# the GoogleTest ones get theirs from lm_add_test), the suite's limit unless it named its own, the
# limit told to the script (LETTERMAZE_TIME_LIMIT, for its watch: tests/support/time_limit.sh), and
# exit status 77 as "skipped: cannot run here". Called last in each directory that adds such tests,
# after the tests' own set_tests_properties.
function(lm_limit_script_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(NOT limit)
      set(limit ${LM_TIME_LIMIT})
    endif()
    set_tests_properties(${test} PROPERTIES TIMEOUT ${limit} SKIP_RETURN_CODE 77)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LETTERMAZE_TIME_LIMIT=${limit}")
  endforeach()
endfunction()
