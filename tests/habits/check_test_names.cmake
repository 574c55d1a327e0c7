# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCTEST=<ctest> -DBUILD=<build folder> -P check_test_names.cmake
# Fails when a test's name holds a printed value (GoogleTest's "# GetParam() = ...", which prints
# a row without a printer as its bytes, and so the addresses of its texts, which change on every
# run), naming each such test: a failure must be found again under the same name.
execute_process(COMMAND ${CTEST} -N WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest -N failed in ${BUILD}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" tests "${listing}")
list(LENGTH tests count)
if(count EQUAL 0)
    message(FATAL_ERROR "ctest -N lists no test in ${BUILD}")
endif()
set(unstable ${tests})
list(FILTER unstable INCLUDE REGEX "#.*#|GetParam|0x[0-9a-fA-F]+|-byte object")
if(unstable)
    list(TRANSFORM unstable REPLACE "^Test +#[0-9]+: " "name holds a printed value: ")
    list(SUBLIST unstable 0 20 shown)
    list(JOIN shown "\n" shown)
    list(LENGTH unstable bad)
    message(FATAL_ERROR "${shown}\n${bad} of ${count} test names hold printed values: give their "
            "gtest_discover_tests NO_PRETTY_VALUES and each row a name")
endif()
message(STATUS "${count} test names, none with a printed value")
