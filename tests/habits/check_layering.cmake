# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DBUILD=<build tree> -DTARGET=<probe> -DEXPECT=compiles|refused [-DREFUSED=<header>]
#       -P check_layering.cmake
# Builds one layering probe. "compiles": the build must succeed. "refused": it must fail because
# REFUSED is not found on the layer's include path (a failure for any other reason fails).
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGET}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(EXPECT STREQUAL "compiles")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${TARGET} includes only its own layer and core, yet does not compile:\n${output}")
    endif()
elseif(EXPECT STREQUAL "refused")
    string(REPLACE "." "\\." pattern "${REFUSED}")
    if(status EQUAL 0)
        message(FATAL_ERROR "${TARGET} includes ${REFUSED} of another layer, and it compiles")
    endif()
    if(NOT output MATCHES "${pattern}(: No such file or directory|' file not found)")
        message(FATAL_ERROR "${TARGET} failed, but not for want of ${REFUSED}:\n${output}")
    endif()
else()
    message(FATAL_ERROR "EXPECT must be compiles or refused, not '${EXPECT}'")
endif()
