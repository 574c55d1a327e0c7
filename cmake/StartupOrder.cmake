# SPDX-License-Identifier: GPL-3.0-or-later
# Each function in a section of its own; what links the program (tivarno_ui) puts the functions
# of app/startup_functions.txt (what start-up runs, as tools/startup_order writes it) at the start
# of its text, beside the static initialisers and main, in the linker's own default script for
# these options with the list added. A function missing from the list only costs its page; a
# name no longer in the program matches nothing.
add_compile_options(-ffunction-sections)
# The script is the one the linker uses for exactly these options, so they are given here too,
# whether or not Debian's hardening flags above already hold them: a script asked for other
# options would lay out the program otherwise than its link.
set(link_options -pie -z relro -z now -z pack-relative-relocs)
add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,pack-relative-relocs)
execute_process(COMMAND ${CMAKE_LINKER} ${link_options} --verbose
                OUTPUT_VARIABLE verbose COMMAND_ERROR_IS_FATAL ANY)
# The default script stands between two lines of "=".
string(REGEX MATCH "\n=+\n(.*)\n=+\n" script "${verbose}")
set(script "${CMAKE_MATCH_1}")
set(anchor "    *(.text.startup .text.startup.*)\n")
string(FIND "${script}" "${anchor}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${CMAKE_LINKER}'s default script places no .text.startup sections")
endif()
set(startup_functions ${PROJECT_SOURCE_DIR}/app/startup_functions.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${startup_functions})
file(STRINGS ${startup_functions} names REGEX "^[A-Za-z0-9_.$]+$")
list(TRANSFORM names REPLACE "^(.+)$" "    *(.text.\\1)\n")
list(JOIN names "" sections)
string(REPLACE "${anchor}" "${anchor}${sections}" script "${script}")
set(TIVARNO_STARTUP_SCRIPT ${PROJECT_BINARY_DIR}/startup_functions.ld)
file(CONFIGURE OUTPUT ${TIVARNO_STARTUP_SCRIPT} CONTENT "${script}\n" @ONLY)
