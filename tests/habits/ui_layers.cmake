# SPDX-License-Identifier: GPL-3.0-or-later
# Layering of ui/'s folders, with the probes of the logic layers: a source of a ui layer that
# includes its own header and those of the ui layers it uses must compile; one that includes the
# header of any other ui layer or of the program that joins them must be refused for want of that
# header. So the widgets and the pictures know no window, a designer knows only its own folder,
# the widgets, the pictures and the names table, listening and keeping know no window, and only
# the program knows every window.
get_property(ui_layers GLOBAL PROPERTY TIVARNO_UI_LAYERS)
set(ui_unlayered ui/program.hpp ui/file_in_play.hpp ui/application_setup.hpp)
foreach(layer ${ui_layers})
    get_property(own GLOBAL PROPERTY TIVARNO_LAYER_HEADER_${layer})
    get_property(uses GLOBAL PROPERTY TIVARNO_LAYER_USES_${layer})
    set(allowed ${own})
    foreach(used ${uses})
        get_property(used_header GLOBAL PROPERTY TIVARNO_LAYER_HEADER_${used})
        list(APPEND allowed ${used_header})
    endforeach()
    tivarno_layering_probe(${layer} includes_itself_and_its_ui_layers compiles "${allowed}" "")
    foreach(other ${ui_layers})
        if(other STREQUAL layer OR other IN_LIST uses)
            continue()
        endif()
        get_property(foreign GLOBAL PROPERTY TIVARNO_LAYER_HEADER_${other})
        tivarno_layering_probe(${layer} includes_${other} refused "${foreign}" "${foreign}")
    endforeach()
    foreach(foreign ${ui_unlayered})
        get_filename_component(stem ${foreign} NAME_WE)
        tivarno_layering_probe(${layer} includes_${stem} refused "${foreign}" "${foreign}")
    endforeach()
endforeach()
