# Registers the test program's suites with CTest, one entry per suite (a process start-up per
# suite rather than per test: the program's start, with its window system and GL driver, costs
# more than most tests). Run after each build of the program, like gtest_discover_tests:
#   cmake -D TEST_PROGRAM=... -D TEST_FILTER=... -D WORKING_DIRECTORY=... -D NORMAL_TREE_SUITES=...
#         -D OUTPUT=... -P gtest_suites.cmake
# TEST_FILTER holds the tests left out, as a negative GoogleTest filter ("-A.*:B.c"); each entry
# leaves them out too. The suites in NORMAL_TREE_SUITES (comma-separated) get the label
# "normal_tree" (see the Makefile's test), those in BOTH_TREE_SUITES "normal_tree_too" (run in
# both trees); those in LONG_SUITES (longest first) get a COST that
# makes CTest start them first, in that order. The tests that WALKS names (a GoogleTest filter;
# walks through the real program, each longer than most suites) get an entry each, run through
# WALK_LAUNCHER (comma-separated; an X server for the program) and labelled "normal_tree": side
# by side they take the time of the longest rather than of all of them.
# Where CTest runs with FRYHAVEN_TEST_BATCHES in its environment, the suites but the long ones run
# in batches instead, entries "suites_<n>" of at most BATCH_SUITES suites of one label, dealt out
# in turn: in a sanitizer build a process's start and its leak check at exit cost more than most
# suites. A batch's output names each test that failed in it.
# The suites in ENV_SUITES run with the variables of SUITE_ENVIRONMENT (both comma-separated,
# the variables as NAME=value) and never in a batch, whose other suites must not get them; each
# has a second entry, "<suite>/rasteriser_threads", with the variables of THREADED_ENVIRONMENT.
cmake_minimum_required(VERSION 3.16)
string(REPLACE "," ";" NORMAL_TREE_SUITES "${NORMAL_TREE_SUITES}")
string(REPLACE "," ";" BOTH_TREE_SUITES "${BOTH_TREE_SUITES}")
string(REPLACE "," ";" LONG_SUITES "${LONG_SUITES}")
string(REPLACE "," ";" ENV_SUITES "${ENV_SUITES}")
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

# Appends to <script> the entry <name>, which runs the tests of the suites' GoogleTest <filter>.
function(add_entry script name filter label cost environment)
  string(APPEND ${script}
    "add_test([==[${name}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${filter}${TEST_FILTER}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
  if(label)
    string(APPEND ${script} "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${label})\n")
  endif()
  if(cost)
    string(APPEND ${script} "set_tests_properties([==[${name}]==] PROPERTIES COST ${cost})\n")
  endif()
  if(environment)
    string(REPLACE "," ";" environment "${environment}")
    string(APPEND ${script} "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT \"${environment}\")\n")
  endif()
  set(${script} "${${script}}" PARENT_SCOPE)
endfunction()

list_tests("${TEST_FILTER}" lines)
set(long_entries "")
set(suite_entries "")
set(count 0)
foreach(line IN LISTS lines)
  # A suite line starts at the margin and ends with a dot (a typed suite adds a comment).
  string(REGEX REPLACE "  #.*" "" line "${line}")
  if(NOT line MATCHES "^[^ ].*\\.$")
    continue()
  endif()
  string(REGEX REPLACE "\\.$" "" suite "${line}")
  set(label "")
  if(suite IN_LIST NORMAL_TREE_SUITES)
    set(label normal_tree)
  elseif(suite IN_LIST BOTH_TREE_SUITES)
    set(label normal_tree_too)
  endif()
  list(FIND LONG_SUITES "${suite}" long_index)
  if(long_index GREATER_EQUAL 0)
    math(EXPR cost "${long_count} - ${long_index}")
    add_entry(long_entries "${suite}" "${suite}.*" "${label}" ${cost} "")
  elseif(suite IN_LIST ENV_SUITES)
    add_entry(long_entries "${suite}" "${suite}.*" "${label}" "" "${SUITE_ENVIRONMENT}")
    add_entry(long_entries "${suite}/rasteriser_threads" "${suite}.*" "${label}" "" "${THREADED_ENVIRONMENT}")
  else()
    add_entry(suite_entries "${suite}" "${suite}.*" "${label}" "" "")
    list(APPEND batched_${label} "${suite}")
  endif()
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ERROR: ${TEST_PROGRAM} lists no test suites")
endif()

# The batches of each label: as many as the label's suites need, the suites dealt out in turn so
# that the long and the short suites of a folder spread over all of them.
set(batch_entries "")
set(batch_number 0)
foreach(label IN ITEMS "" normal_tree normal_tree_too)
  list(LENGTH batched_${label} suite_count)
  if(suite_count EQUAL 0)
    continue()
  endif()
  math(EXPR batches "(${suite_count} + ${BATCH_SUITES} - 1) / ${BATCH_SUITES}")
  math(EXPR last "${batches} - 1")
  foreach(batch RANGE ${last})
    set(filter "")
    foreach(index RANGE ${batch} ${suite_count} ${batches})
      if(index LESS suite_count)
        list(GET batched_${label} ${index} suite)
        string(APPEND filter "${suite}.*:")
      endif()
    endforeach()
    string(REGEX REPLACE ":$" "" filter "${filter}")
    math(EXPR batch_number "${batch_number} + 1")
    add_entry(batch_entries "suites_${batch_number}" "${filter}" "${label}" "" "")
  endforeach()
endforeach()
set(script "${long_entries}if(DEFINED ENV{FRYHAVEN_TEST_BATCHES})\n${batch_entries}else()\n${suite_entries}endif()\n")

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
