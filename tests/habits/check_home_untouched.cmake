# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCTEST=<ctest> -DBUILD=<build folder> -DHOME=<empty folder> -DTEST=<regex> -P
#     check_home_untouched.cmake
# Runs the tests TEST names, which save a file through the windows, as someone would run the
# suite from a shell that sets no XDG_CONFIG_HOME, with HOME an empty folder; fails when they
# wrote anything under that home's .config (the program's recent files would be there).
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=${HOME}
            ${CTEST} --test-dir ${BUILD} -R "${TEST}" --no-tests=error --output-on-failure
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the saving tests failed:\n${output}")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true ${HOME}/.config/*)
if(EXISTS ${HOME}/.config)
    message(FATAL_ERROR "a test wrote into the home folder: ${HOME}/.config ${written}")
endif()
