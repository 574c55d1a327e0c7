# SPDX-License-Identifier: GPL-3.0-or-later
# The logic layers: plain C++, no Qt. A layer is a static library of the sources listed in its
# folder, and a source of it can include only its own folder and core/: the layer's include
# root holds nothing else. The roots are folders of the build tree with one link each to the
# layer's source folder, so "score/score_text.hpp" is not found from a preview/ source.
#
# tivarno_logic_layer(NAME SOURCES...) makes target tivarno_NAME; NAME is also the folder.
# Layers other than core link tivarno_core. A layer that needs a system library (a layer that
# talks to Csound, say) adds it with target_link_libraries afterwards; one that builds on another
# layer says so with tivarno_layer_uses.

set(TIVARNO_LAYER_ROOTS ${PROJECT_BINARY_DIR}/layer-roots)
# Every layer made so far, for the layering check.
set_property(GLOBAL PROPERTY TIVARNO_LOGIC_LAYERS "")

function(tivarno_logic_layer name)
    set(root ${TIVARNO_LAYER_ROOTS}/${name})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${name} ${root}/${name} SYMBOLIC)
    add_library(tivarno_${name} STATIC ${ARGN})
    target_include_directories(tivarno_${name} PUBLIC ${root})
    if(NOT name STREQUAL "core")
        target_link_libraries(tivarno_${name} PUBLIC tivarno_core)
    endif()
    # The first listed source's header stands for the layer in the layering check.
    list(GET ARGN 0 first)
    string(REGEX REPLACE "\\.cpp$" ".hpp" header "${first}")
    set_property(GLOBAL APPEND PROPERTY TIVARNO_LOGIC_LAYERS ${name})
    set_property(GLOBAL PROPERTY TIVARNO_LAYER_HEADER_${name} ${name}/${header})
endfunction()

# tivarno_layer_uses(NAME OTHER...): layer NAME builds on the layers OTHER as well (the listening
# layer reads the texts as the previews do); its sources may include their headers too.
function(tivarno_layer_uses name)
    foreach(other ${ARGN})
        target_link_libraries(tivarno_${name} PUBLIC tivarno_${other})
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TIVARNO_LAYER_USES_${name} ${ARGN})
endfunction()
