# Which test files a tree leaves out. 'make test' runs each CTest entry in one tree only: the
# normal tree those labelled "normal_tree", the sanitizer tree all others. Compiling in each tree
# only the files that hold its entries' tests saves the compile of the rest there.
# A file's entries follow from its test macros: a suite of TEST, TEST_F or TYPED_TEST is an entry
# of its own, a parameterised suite (TEST_P, TYPED_TEST_P) has one entry per instantiation,
# "<Instantiation>/<Suite>"; the X11 suites run in the entry x11_suites (not labelled) but for the
# walks, which are normal-tree entries. A file without tests (fixtures, support) goes to both trees,
# so every file is compiled in one tree at least.
#
#   fryhaven_tests_left_out(<out-var> <all|normal_tree|sanitizer_tree>
#     NORMAL_SUITES <entry>... BOTH_SUITES <entry>... WALKS <GoogleTest filter> SOURCES <file>...)
#
# An entry of BOTH_SUITES runs in both trees.
#
# Stops the configure with an error when a file holds tests that belong to no entry (a
# parameterised suite never instantiated) or when a NORMAL_SUITES entry is in no file.
function(fryhaven_tests_left_out out selection)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "WALKS" "NORMAL_SUITES;BOTH_SUITES;SOURCES")
  # The walks' filter ("A.*:B.c*") as a regular expression over "<Suite>.<Test>".
  string(REPLACE "." "\\." walks "${arg_WALKS}")
  string(REPLACE "*" ".*" walks "${walks}")
  string(REPLACE "?" "." walks "${walks}")
  string(REPLACE ":" "|" walks "${walks}")
  set(space "[ \t\r\n]*")
  set(name "([A-Za-z0-9_]+)")
  set(test_macro "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(${space}${name}${space},${space}${name}")
  set(instantiation "INSTANTIATE_(TYPED_)?TEST_SUITE_P\\(${space}${name}${space},${space}${name}")

  # The instantiations of every parameterised suite, whichever file makes them.
  set(index 0)
  foreach(file IN LISTS arg_SOURCES)
    file(READ ${file} text)
    string(REGEX MATCHALL "${test_macro}" tests_${index} "${text}")
    string(REGEX MATCHALL "${instantiation}" instances_${index} "${text}")
    foreach(match IN LISTS instances_${index})
      string(REGEX MATCH "${instantiation}" match "${match}")
      list(APPEND entries_of_${CMAKE_MATCH_3} "${CMAKE_MATCH_2}/${CMAKE_MATCH_3}")
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()

  set(left_out "")
  set(normal_found "")
  set(index 0)
  foreach(file IN LISTS arg_SOURCES)
    set(entries "")
    set(normal OFF)
    set(sanitizer OFF)
    foreach(match IN LISTS tests_${index})
      string(REGEX MATCH "${test_macro}" match "${match}")
      set(macro ${CMAKE_MATCH_2})
      set(suite ${CMAKE_MATCH_3})
      set(test "${suite}.${CMAKE_MATCH_4}")
      if(suite MATCHES "^X11")
        if(arg_WALKS AND test MATCHES "^(${walks})$")
          set(normal ON)
        else()
          set(sanitizer ON)
        endif()
      elseif(macro MATCHES "_P$")
        list(APPEND entries ${entries_of_${suite}})
      else()
        list(APPEND entries ${suite})
      endif()
    endforeach()
    foreach(match IN LISTS instances_${index})
      string(REGEX MATCH "${instantiation}" match "${match}")
      list(APPEND entries "${CMAKE_MATCH_2}/${CMAKE_MATCH_3}")
    endforeach()
    foreach(entry IN LISTS entries)
      if(entry IN_LIST arg_NORMAL_SUITES)
        set(normal ON)
        list(APPEND normal_found ${entry})
      elseif(entry IN_LIST arg_BOTH_SUITES)
        set(normal ON)
        set(sanitizer ON)
      else()
        set(sanitizer ON)
      endif()
    endforeach()
    if(NOT tests_${index} AND NOT instances_${index})
      set(normal ON)
      set(sanitizer ON)
    elseif(NOT normal AND NOT sanitizer)
      message(FATAL_ERROR "ERROR: ${file} holds tests of no CTest entry (a parameterised suite never instantiated?)")
    endif()
    if((selection STREQUAL "normal_tree" AND NOT normal) OR (selection STREQUAL "sanitizer_tree" AND NOT sanitizer))
      list(APPEND left_out ${file})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()

  foreach(entry IN LISTS arg_NORMAL_SUITES)
    if(NOT entry IN_LIST normal_found)
      message(FATAL_ERROR "ERROR: the normal-tree suite ${entry} is in no test file")
    endif()
  endforeach()
  set(${out} "${left_out}" PARENT_SCOPE)
endfunction()
