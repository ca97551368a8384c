# The layering check must fail on every kind of fault, naming each file and line.
#   cmake -DCHECK=<check_layers.cmake> -DPLANTED=<tree> -DGUI_HEADER_DIRS=<dirs> -P planted_test.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PLANTED} "-DGUI_HEADER_DIRS=${GUI_HEADER_DIRS}"
          -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted includes:\n${output}")
endif()
set(expected
  "ui/button.cpp:3: the ui layer includes store/"
  "store/rows.cpp:2: the store layer includes ui/"
  "store/rows.cpp:3: the store layer includes shell/"
  "store/rows.cpp:5: the store layer includes a Qt GUI header"
  "store/rows.cpp:6: the store layer includes a Qt GUI header"
  "shell/state.h:4: the shell layer includes assets/"
  "store/rows.cpp:7: the store layer includes ui/"
  "help/view.cpp:2: the features layer includes app/"
  "help/view.cpp:4: the features layer includes app/"
  "help/view.cpp:5: the features layer includes app/"
  "help/view.cpp:7: an include that leaves the source tree"
  "unlisted/scan.cpp: a source outside the layers"
  "store/rows.cpp:8: an include of unlisted/, outside the layers"
  "records/rule.cpp:3: the records layer includes shell/"
  "records/rule.cpp:4: the records layer includes a Qt GUI header"
  "15 include(s) break the layering")
foreach(text IN LISTS expected)
  string(FIND "${output}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${text}\":\n${output}")
  endif()
endforeach()
# What is allowed stays unreported.
foreach(text "ui/button.cpp:2" "store/rows.cpp:4" "shell/state.h:3" "help/view.cpp:3"
             "help/view.cpp:6" "app/main.cpp" "records/rule.cpp:2" "records/rule.cpp:5"
             "unlisted/scan.cpp:1" "unlisted/scan.cpp:2")
  string(FIND "${output}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reported an allowed include (${text}):\n${output}")
  endif()
endforeach()
message("the check found every planted include")
