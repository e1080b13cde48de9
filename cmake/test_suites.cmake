# GoogleTest programs in ctest, one ctest test for each test suite of the program
# (with all of its cases, parameterised or not) rather than one for each case: a
# process of the test program costs about as much to start as a whole small suite
# costs to run, so a serial run pays that once a suite, not once a case. A failing
# case is named in the suite's output; a suite with a skipped case shows as skipped.
#
#   vellamor_add_test_suites(TARGET [TIMEOUT seconds])
#
# The suites are listed by running the program after each build (as
# gtest_discover_tests does), so ctest always sees the suites of the program it runs.
function(vellamor_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "TIMEOUT" "")
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(listed ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${listed}
            -D TIMEOUT=${ARG_TIMEOUT} -P ${PROJECT_SOURCE_DIR}/cmake/list_test_suites.cmake
    BYPRODUCTS ${listed}
    VERBATIM)
  file(WRITE ${include_file}
    "if(EXISTS [==[${listed}]==])\n"
    "  include([==[${listed}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
