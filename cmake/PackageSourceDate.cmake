# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes a package (CPACK_PROJECT_CONFIG_FILE): every file in the package
# takes the time of the tree's last commit (SOURCE_DATE_EPOCH, which CPack honours), so that two
# packages of the same tree are the same bytes. A SOURCE_DATE_EPOCH already set is kept; outside
# a git checkout none is set.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_TIVARNO_SOURCE_DIR}" log -1 --format=%ct
                    RESULT_VARIABLE status OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(status EQUAL 0 AND epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
endif()
