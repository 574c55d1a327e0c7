# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the scenario runner as a case file says and compares its exit code and its whole standard
# output with the case. A case file holds "args: ..." (the runner's arguments, relative to the
# case's folder), "exit: N", then the exact output expected.
#   cmake -DRUNNER=<tivarno-scenario> -DCASE=<file.expected> -P check_output.cmake
file(READ "${CASE}" content)
if(NOT content MATCHES "^args: ([^\n]*)\nexit: ([0-9]+)\n(.*)$")
    message(FATAL_ERROR "${CASE}: must start with an args: line and an exit: line")
endif()
set(arguments "${CMAKE_MATCH_1}")
set(expected_exit "${CMAKE_MATCH_2}")
set(expected_output "${CMAKE_MATCH_3}")
separate_arguments(arguments UNIX_COMMAND "${arguments}")
get_filename_component(folder "${CASE}" DIRECTORY)

execute_process(COMMAND "${RUNNER}" ${arguments}
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)

set(wrong "")
if(NOT exit_code STREQUAL expected_exit)
    string(APPEND wrong "exit code ${exit_code}, expected ${expected_exit}\n")
endif()
if(NOT output STREQUAL expected_output)
    string(APPEND wrong "output differs\n--- expected\n${expected_output}--- actual\n${output}---\n")
endif()
if(wrong)
    message(FATAL_ERROR "${CASE}:\n${wrong}standard error:\n${errors}")
endif()
