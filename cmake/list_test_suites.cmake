# Script mode (cmake -P), after each build of a GoogleTest program: writes OUTPUT, the
# ctest commands that add one test for each suite that PROGRAM --gtest_list_tests
# names. See test_suites.cmake.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()

# A suite is a line that does not start with a blank: "Suite." or "Prefix/Suite.",
# perhaps with a comment after it. (The lines of the cases, which may hold brackets
# and semicolons from printed parameters, are never taken apart as a list.)
string(REGEX MATCHALL "\n[A-Za-z0-9_/]+\\." heads "\n${listing}")
set(script "")
foreach(head IN LISTS heads)
  string(REGEX REPLACE "^\n(.*)\\.$" "\\1" suite "${head}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT}\n"
    "  SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
endforeach()
file(WRITE ${OUTPUT} "${script}")
