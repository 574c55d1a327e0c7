# SPDX-License-Identifier: GPL-3.0-or-later
# The folders of ui/ as layers: a folder is a static library, and its sources find on their
# include path only their own folder, the ui layers it declares, the logic layers and Qt. As for
# the logic layers, each include root is a folder of the build tree with one link in it, here to
# ui/FOLDER, so "ui/main/main_window.hpp" is not found from a source of ui/pictures/.
#
# tivarno_ui_layer(NAME FOLDER PATH... [USES LAYER...] [LOGIC TARGET...] SOURCES SOURCE...) makes
# target tivarno_ui_NAME of ui/PATH's SOURCES (relative to ui/); a PATH may also be one header at
# the root of ui/ that the windows share. USES names the ui layers it builds on, LOGIC the logic
# layers (tivarno_core, ...) it calls. The first source's header stands for the layer in the
# layering check.

set(TIVARNO_UI_ROOTS ${PROJECT_BINARY_DIR}/ui-roots)
set_property(GLOBAL PROPERTY TIVARNO_UI_LAYERS "")

function(tivarno_ui_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FOLDER;USES;LOGIC;SOURCES")
    set(root ${TIVARNO_UI_ROOTS}/${name})
    file(MAKE_DIRECTORY ${root}/ui)
    foreach(path ${layer_FOLDER})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/ui/${path} ${root}/ui/${path} SYMBOLIC)
    endforeach()
    list(TRANSFORM layer_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_library(tivarno_ui_${name} STATIC ${layer_SOURCES})
    target_include_directories(tivarno_ui_${name} PUBLIC ${root})
    target_link_libraries(tivarno_ui_${name} PUBLIC Qt6::Widgets ${layer_LOGIC})
    foreach(used ${layer_USES})
        target_link_libraries(tivarno_ui_${name} PUBLIC tivarno_ui_${used})
    endforeach()
    list(GET layer_SOURCES 0 first)
    file(RELATIVE_PATH first ${PROJECT_SOURCE_DIR} ${first})
    string(REGEX REPLACE "\\.cpp$" ".hpp" header "${first}")
    set_property(GLOBAL APPEND PROPERTY TIVARNO_UI_LAYERS ui_${name})
    set_property(GLOBAL PROPERTY TIVARNO_LAYER_HEADER_ui_${name} ${header})
    list(TRANSFORM layer_USES PREPEND ui_)
    set_property(GLOBAL PROPERTY TIVARNO_LAYER_USES_ui_${name} ${layer_USES})
endfunction()
