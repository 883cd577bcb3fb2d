# The records and everything below them use Qt Core and Qt Sql only. This
# walks the link libraries of a target and of every target it links, and
# stops the configuration when Qt Gui, Widgets or PrintSupport is among them.

function(_nb_collect_links target out_var)
    set(_seen ${${out_var}})
    if(target IN_LIST _seen)
        return()
    endif()
    list(APPEND _seen ${target})
    if(TARGET ${target})
        get_target_property(_imported ${target} IMPORTED)
        set(_links)
        if(NOT _imported)
            get_target_property(_direct ${target} LINK_LIBRARIES)
            if(_direct)
                list(APPEND _links ${_direct})
            endif()
        endif()
        get_target_property(_interface ${target} INTERFACE_LINK_LIBRARIES)
        if(_interface)
            list(APPEND _links ${_interface})
        endif()
        foreach(_link ${_links})
            # $<LINK_ONLY:x> names a library all the same.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
            if(_link MATCHES "^\\$<" OR _link MATCHES "^-")
                continue()
            endif()
            _nb_collect_links(${_link} _seen)
        endforeach()
    endif()
    set(${out_var} ${_seen} PARENT_SCOPE)
endfunction()

function(nb_check_no_widgets)
    # The include-graph check reads the same list from the layer map: a
    # source of these libraries includes no header of Qt Gui, Widgets or
    # PrintSupport either (the Qt include root would find <QtWidgets/...>).
    set_property(GLOBAL APPEND PROPERTY nb_no_widget_libraries ${ARGN})
    foreach(target ${ARGN})
        set(_all)
        _nb_collect_links(${target} _all)
        foreach(_forbidden Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::GuiPrivate Qt6::WidgetsPrivate)
            if(_forbidden IN_LIST _all)
                message(FATAL_ERROR "${target} links ${_forbidden}: the records and the libraries "
                                    "below them use Qt Core and Qt Sql only (links: ${_all})")
            endif()
        endforeach()
    endforeach()
endfunction()
