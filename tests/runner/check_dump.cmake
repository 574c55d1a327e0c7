# SPDX-License-Identifier: GPL-3.0-or-later
# Runs "--dump" on a scenario with failing lines: the replay must go on to the end, report the
# failures on standard error and print the windows' state as one JSON object.
#   cmake -DRUNNER=<tivarno-scenario> -DSCENARIO=<dump_goes_on.scn> -P check_dump.cmake
get_filename_component(folder "${SCENARIO}" DIRECTORY)
get_filename_component(name "${SCENARIO}" NAME)
execute_process(COMMAND "${RUNNER}" --dump ${name}
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE exit_code
    OUTPUT_VARIABLE state
    ERROR_VARIABLE errors)

function(expect what actual wanted)
    if(NOT "${actual}" STREQUAL "${wanted}")
        message(FATAL_ERROR "${what}: \"${actual}\", expected \"${wanted}\"\nstandard error:\n${errors}")
    endif()
endfunction()

expect("exit code" "${exit_code}" "1")
foreach(line 2 4)
    if(NOT errors MATCHES "FAIL ${name}:${line}: ")
        message(FATAL_ERROR "no failure reported for line ${line}:\n${errors}")
    endif()
endforeach()

string(JSON form_title ERROR_VARIABLE wrong GET "${state}" Form1 title)
if(wrong)
    message(FATAL_ERROR "the state is not the JSON expected: ${wrong}\n${state}")
endif()
expect("Form1 title" "${form_title}" "TIVARNO 2.4")
string(JSON visible GET "${state}" FTable visible)
expect("FTable shown after the failed line" "${visible}" "ON")
string(JSON ended GET "${state}" ended)
expect("ended" "${ended}" "OFF")
string(JSON message TYPE "${state}" message)
expect("message" "${message}" "NULL")
string(JSON caption GET "${state}" Form1 controls CmEsc text)
expect("CmEsc text" "${caption}" "Esci")
string(JSON enabled GET "${state}" Form1 controls CmEsc enabled)
expect("CmEsc enabled" "${enabled}" "ON")
string(JSON envelope ERROR_VARIABLE absent GET "${state}" Envelope)
if(NOT absent)
    message(FATAL_ERROR "a window never shown is in the state")
endif()
