# Registers the test program's suites with CTest, one entry per suite (a process start-up per
# suite rather than per test: the program's start, with its window system and GL driver, costs
# more than most tests). Run after each build of the program, like gtest_discover_tests:
#   cmake -D TEST_PROGRAM=... -D TEST_FILTER=... -D WORKING_DIRECTORY=... -D NORMAL_TREE_SUITES=...
#         -D OUTPUT=... -P gtest_suites.cmake
# TEST_FILTER holds the tests left out, as a negative GoogleTest filter ("-A.*:B.c"); each entry
# leaves them out too. The suites in NORMAL_TREE_SUITES (comma-separated) get the label
# "normal_tree" (see the Makefile's test); those in LONG_SUITES (longest first) get a COST that
# makes CTest start them first, in that order. The tests that WALKS names (a GoogleTest filter;
# walks through the real program, each longer than most suites) get an entry each, run through
# WALK_LAUNCHER (comma-separated; an X server for the program) and labelled "normal_tree": side
# by side they take the time of the longest rather than of all of them.
cmake_minimum_required(VERSION 3.16)
string(REPLACE "," ";" NORMAL_TREE_SUITES "${NORMAL_TREE_SUITES}")
string(REPLACE "," ";" LONG_SUITES "${LONG_SUITES}")
list(LENGTH LONG_SUITES long_count)
# The program's listing of the filter's tests, as lines.
function(list_tests filter out)
  execute_process(
    COMMAND ${TEST_PROGRAM} --gtest_list_tests --gtest_filter=${filter}
    WORKING_DIRECTORY ${WORKING_DIRECTORY}
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ERROR: ${TEST_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

list_tests("${TEST_FILTER}" lines)
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  # A suite line starts at the margin and ends with a dot (a typed suite adds a comment).
  string(REGEX REPLACE "  #.*" "" line "${line}")
  if(NOT line MATCHES "^[^ ].*\\.$")
    continue()
  endif()
  string(REGEX REPLACE "\\.$" "" suite "${line}")
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*${TEST_FILTER}]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
  if(suite IN_LIST NORMAL_TREE_SUITES)
    string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES LABELS normal_tree)\n")
  endif()
  list(FIND LONG_SUITES "${suite}" long_index)
  if(long_index GREATER_EQUAL 0)
    math(EXPR cost "${long_count} - ${long_index}")
    string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES COST ${cost})\n")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ERROR: ${TEST_PROGRAM} lists no test suites")
endif()

if(WALKS)
  string(REPLACE "," ";" WALK_LAUNCHER "${WALK_LAUNCHER}")
  list_tests("${WALKS}" lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "  #.*" "" line "${line}")
    if(line MATCHES "^[^ ].*\\.$")
      set(suite "${line}")
    elseif(line MATCHES "^  [^ ]")
      string(STRIP "${line}" name)
      set(walk "${suite}${name}")
      set(command "")
      foreach(part IN LISTS WALK_LAUNCHER ITEMS "${TEST_PROGRAM}" "--gtest_filter=${walk}")
        string(APPEND command " [==[${part}]==]")
      endforeach()
      string(APPEND script "add_test([==[${walk}]==]${command})\n"
        "set_tests_properties([==[${walk}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==] "
        "LABELS normal_tree COST 1000)\n")
    endif()
  endforeach()
endif()
file(WRITE ${OUTPUT} "${script}")
