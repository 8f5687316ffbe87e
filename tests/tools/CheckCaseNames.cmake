# Checks that every case of every parameterised suite has a name, so that test names stay the same
# from build to build (`ctest -R`, `--rerun-failed`). A case without one is listed by its index.
# Run as: cmake -DTESTS="<test executable>;..." -P CheckCaseNames.cmake. Prints every unnamed case.
if(NOT TESTS)
  message(FATAL_ERROR "CheckCaseNames.cmake needs -DTESTS=<test executable>;...")
endif()

set(unnamed 0)
foreach(executable ${TESTS})
  execute_process(COMMAND ${executable} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${executable} --gtest_list_tests failed (${result})")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line ${lines})
    if(line MATCHES "^([^ ].*\\.)")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  ([^ ]+/[0-9]+)( |$)")
      message("${suite}${CMAKE_MATCH_1}: the case has no name")
      math(EXPR unnamed "${unnamed} + 1")
    endif()
  endforeach()
endforeach()

if(unnamed GREATER 0)
  message(FATAL_ERROR "${unnamed} parameterised case(s) have no name: give the suite a name generator")
endif()
message(STATUS "every parameterised case has a name")
