# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the program as a case file says and compares its exit code, its whole standard output and
# its whole standard error with the case. A case file holds "args: ..." (the arguments), "env: ..."
# (NAME=value sets a variable, -NAME unsets it), "exit: N", then "--- stdout", the exact output,
# "--- stderr" and the exact errors. In the expected texts <program> stands for the program as
# it was started and <version> for the project version.
#   cmake -DPROGRAM=<tivarno> -DVERSION=<x.y> -DCASE=<file.case> -P check_command.cmake
file(READ "${CASE}" content)
if(NOT content MATCHES "^args: ([^\n]*)\nenv: ([^\n]*)\nexit: ([0-9]+)\n--- stdout\n(.*)--- stderr\n(.*)$")
    message(FATAL_ERROR "${CASE}: needs args:, env: and exit: lines, then --- stdout and --- stderr")
endif()
set(arguments "${CMAKE_MATCH_1}")
set(environment "${CMAKE_MATCH_2}")
set(expected_exit "${CMAKE_MATCH_3}")
set(expected_output "${CMAKE_MATCH_4}")
set(expected_errors "${CMAKE_MATCH_5}")
separate_arguments(arguments UNIX_COMMAND "${arguments}")
separate_arguments(environment UNIX_COMMAND "${environment}")
set(changes "")
foreach(change ${environment})
    if(change MATCHES "^-(.*)$")
        list(APPEND changes "--unset=${CMAKE_MATCH_1}")
    else()
        list(APPEND changes "${change}")
    endif()
endforeach()
foreach(text expected_output expected_errors)
    string(REPLACE "<program>" "${PROGRAM}" ${text} "${${text}}")
    string(REPLACE "<version>" "${VERSION}" ${text} "${${text}}")
endforeach()

# A program that opened a window instead would run until the time limit.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env ${changes} "${PROGRAM}" ${arguments}
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    TIMEOUT 20)

set(wrong "")
if(NOT exit_code STREQUAL expected_exit)
    string(APPEND wrong "exit code ${exit_code}, expected ${expected_exit}\n")
endif()
if(NOT output STREQUAL expected_output)
    string(APPEND wrong "standard output differs\n--- expected\n${expected_output}--- actual\n${output}---\n")
endif()
if(NOT errors STREQUAL expected_errors)
    string(APPEND wrong "standard error differs\n--- expected\n${expected_errors}--- actual\n${errors}---\n")
endif()
if(wrong)
    message(FATAL_ERROR "${CASE}:\n${wrong}")
endif()
