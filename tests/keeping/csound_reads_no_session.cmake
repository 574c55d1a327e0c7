# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCSOUND=csound -DSAVED=file.csd -DWORK=folder -P csound_reads_no_session.cmake
# Csound renders a saved .csd with its kept session with no error, and to the same samples as
# the same .csd without the session.
file(MAKE_DIRECTORY ${WORK})
file(READ ${SAVED} saved)
string(FIND "${saved}" "<TivarnoSession>" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${SAVED} holds no kept session")
endif()
string(SUBSTRING "${saved}" 0 ${start} bare)
file(WRITE ${WORK}/without.csd "${bare}")
file(WRITE ${WORK}/with.csd "${saved}")
foreach(kind with without)
    execute_process(COMMAND ${CSOUND} -W -o ${WORK}/${kind}.wav ${WORK}/${kind}.csd
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "csound failed on the ${kind} file (${code}):\n${err}")
    endif()
    if(NOT "${out}${err}" MATCHES "0 errors in performance")
        message(FATAL_ERROR "csound reported errors on the ${kind} file:\n${out}${err}")
    endif()
endforeach()
file(SHA256 ${WORK}/with.wav with_sum)
file(SHA256 ${WORK}/without.wav without_sum)
file(SIZE ${WORK}/with.wav size)
if(NOT with_sum STREQUAL without_sum OR size LESS 1000)
    message(FATAL_ERROR "the samples differ with the kept session (${size} bytes)")
endif()
