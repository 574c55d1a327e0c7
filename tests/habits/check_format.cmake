# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCLANG_FORMAT=<program> -DMAJOR=<version> -DSTYLE=<.clang-format> -DROOT=<folder>
#       -P check_format.cmake
# Fails when CLANG_FORMAT is not of the MAJOR version, and when a .cpp or .hpp file under ROOT
# (outside build trees, out/ and .git) differs from what clang-format writes with STYLE, naming
# each such file.
cmake_policy(SET CMP0009 NEW)
if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
    message(FATAL_ERROR "clang-format-${MAJOR} not found: scripts/setup.sh installs it")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version_text
                ERROR_VARIABLE version_text)
if(NOT version_text MATCHES "version ([0-9]+)(\\.[0-9.]+)?")
    message(FATAL_ERROR "${CLANG_FORMAT} does not say its version: ${version_text}")
endif()
if(NOT CMAKE_MATCH_1 EQUAL MAJOR)
    # One unwrapped line (a fatal message is wrapped at 80 columns).
    message(NOTICE "clang-format ${CMAKE_MATCH_1}${CMAKE_MATCH_2} found at ${CLANG_FORMAT}, the "
            "format is clang-format ${MAJOR}'s: install clang-format-${MAJOR} "
            "(scripts/setup.sh does)")
    message(FATAL_ERROR "wrong clang-format version")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false "${ROOT}/*.cpp" "${ROOT}/*.hpp")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" root_pattern "${ROOT}")
list(FILTER files EXCLUDE REGEX "^${root_pattern}/(build[^/]*|out|\\.git|\\.cache)/")
if(NOT files)
    message(FATAL_ERROR "no C++ file under ${ROOT}")
endif()
# One run for all files; each difference is reported as "FILE:LINE:COLUMN: warning: code should
# be clang-formatted".
execute_process(COMMAND ${CLANG_FORMAT} --style=file:${STYLE} --dry-run ${files}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "clang-format could not check the files:\n${report}")
endif()
string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: warning: code should be clang-formatted" found
       "${report}")
list(TRANSFORM found REPLACE ":[0-9]+:[0-9]+: warning: code should be clang-formatted$" "")
list(REMOVE_DUPLICATES found)
set(differing ${found})
if(differing)
    list(TRANSFORM differing PREPEND "differs from clang-format: ")
    list(JOIN differing "\n" shown)
    message(FATAL_ERROR "${shown}\nrun clang-format -i on each (the root .clang-format applies)")
endif()
list(LENGTH files count)
message(STATUS "${count} files as clang-format writes them")
