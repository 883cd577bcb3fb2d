# The layers the build enforces. There is no include path to the source
# tree: each library publishes an include root of its own,
# build/include/<library>/<folder>/<file>.h, made of links to its headers
# alone, and gives it to itself and to every target that links it. So
# "#include "shell/Globals.h"" compiles only in a library that links
# nb_shell, and a header of a layer above is not found.

# Publishes the headers among the sources of target (call it after
# add_library, or after target_sources for headers added later).
function(nb_publish_headers target)
    set(_root ${CMAKE_BINARY_DIR}/include/${target})
    # Made afresh at each configuration, so that a header that left the
    # library leaves its root too.
    file(REMOVE_RECURSE ${_root})
    file(MAKE_DIRECTORY ${_root})
    get_target_property(_sources ${target} SOURCES)
    get_target_property(_base ${target} SOURCE_DIR)
    foreach(_file ${_sources})
        if(NOT _file MATCHES "\\.h$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH _file BASE_DIRECTORY ${_base} NORMALIZE)
        file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_file})
        get_filename_component(_dir ${_root}/${_rel} DIRECTORY)
        file(MAKE_DIRECTORY ${_dir})
        file(CREATE_LINK ${_file} ${_root}/${_rel} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${_root})
endfunction()

# The layer order, lowest first: one entry per layer, peer libraries of one
# layer joined by "|" (peers include nothing of each other). The README's
# layer table lists the program's layers in this order, one row each; the
# libraries built only with the tests or the benchmarks follow in
# NB_KIT_LAYERS. A library links only libraries of the layers below its own
# (checked at configuration), and the include graph of the tree keeps to the
# same order (the test LayerRules.IncludeGraph, tests/layers/include_graph.py,
# on the map nb_write_layer_map makes).
set(NB_LAYERS
    nb_platform
    nb_print
    nb_engine
    nb_records
    nb_reportdata
    nb_setup
    nb_msgbox
    nb_screenkit
    nb_backup
    nb_shell
    nb_frames
    "nb_counter|nb_masterdata|nb_transactions|nb_reports|nb_messaging"
    nb_app)
set(NB_KIT_LAYERS
    nb_testcluster
    nb_shopgen
    nb_testkit_core
    nb_testkit
    nb_testkit_display
    nb_benchkit)

# Include cycles the include graph lets pass for now, each as the whole set
# of components it runs through (a header and its source are one component,
# named by its path without .h or .cpp), joined by "|". A cycle that grows,
# or a new one, fails the check; so does an entry whose cycle is gone.
# None today: the objects a grid makes to serve it call it back through
# screenkit/SpreadHost.h, not through the grid's own header.
set(NB_KNOWN_INCLUDE_CYCLES)

# Every library target (static or object, outside the layer probes) defined
# in folder and below it.
function(_nb_libraries_below folder out_var)
    set(_found)
    get_property(_targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_target ${_targets})
        get_target_property(_type ${_target} TYPE)
        if(_type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$" AND NOT _target MATCHES "^layerprobe_")
            list(APPEND _found ${_target})
        endif()
    endforeach()
    get_property(_subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(_subfolder ${_subfolders})
        _nb_libraries_below(${_subfolder} _below)
        list(APPEND _found ${_below})
    endforeach()
    set(${out_var} ${_found} PARENT_SCOPE)
endfunction()

# Writes the layer map the include-graph check reads (its format is told in
# tests/layers/include_graph.py): the layers, each library's files and the
# include cycles let pass for now. Stops the
# configuration when a library is not in the layer order or links one of
# its own layer or above. Call it once every target is defined.
function(nb_write_layer_map output)
    set(_text "# Made by nb_write_layer_map (cmake/Layers.cmake) at configuration.\n")
    set(_rank 0)
    set(_ordered)
    set(_kind level)
    foreach(_layer ${NB_LAYERS} -kits- ${NB_KIT_LAYERS})
        if(_layer STREQUAL "-kits-")
            set(_kind kit)
            continue()
        endif()
        string(REPLACE "|" ";" _peers "${_layer}")
        set(_present)
        foreach(_library ${_peers})
            if(TARGET ${_library})
                list(APPEND _present ${_library})
                set(_rank_${_library} ${_rank})
            endif()
        endforeach()
        if(NOT _present)
            continue()
        endif()
        list(APPEND _ordered ${_present})
        string(REPLACE ";" " " _said "${_present}")
        string(APPEND _text "${_kind} ${_said}\n")
        math(EXPR _rank "${_rank} + 1")
    endforeach()

    _nb_libraries_below(${CMAKE_SOURCE_DIR} _libraries)
    foreach(_library ${_libraries})
        if(NOT _library IN_LIST _ordered)
            message(FATAL_ERROR "The library ${_library} is not in the layer order (NB_LAYERS or "
                                "NB_KIT_LAYERS in cmake/Layers.cmake)")
        endif()
    endforeach()

    foreach(_library ${_ordered})
        get_target_property(_links ${_library} LINK_LIBRARIES)
        get_target_property(_interface ${_library} INTERFACE_LINK_LIBRARIES)
        if(_interface)
            list(APPEND _links ${_interface})
        endif()
        foreach(_link ${_links})
            # A library linked for the linker only lends no headers, but its
            # routines are called all the same: it is a link like any other.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _link "${_link}")
            if(NOT DEFINED _rank_${_link})
                continue()
            endif()
            if(NOT _rank_${_link} LESS _rank_${_library})
                message(FATAL_ERROR "${_library} links ${_link}, which is not in a layer below it "
                                    "(the layer order of cmake/Layers.cmake)")
            endif()
        endforeach()
        get_target_property(_sources ${_library} SOURCES)
        get_target_property(_base ${_library} SOURCE_DIR)
        foreach(_file ${_sources})
            cmake_path(ABSOLUTE_PATH _file BASE_DIRECTORY ${_base} NORMALIZE)
            cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${_file} NORMALIZE _inside)
            if(_inside)
                file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_file})
                string(APPEND _text "file ${_rel} ${_library}\n")
            endif()
        endforeach()
    endforeach()

    get_property(_no_widgets GLOBAL PROPERTY nb_no_widget_libraries)
    foreach(_library ${_no_widgets})
        if(_library IN_LIST _ordered)
            string(APPEND _text "nowidgets ${_library}\n")
        endif()
    endforeach()
    # Where the headers of the Qt modules those libraries keep away from lie.
    foreach(_module Gui Widgets PrintSupport)
        if(TARGET Qt6::${_module})
            get_target_property(_dirs Qt6::${_module} INTERFACE_INCLUDE_DIRECTORIES)
            foreach(_dir ${_dirs})
                if(_dir MATCHES "/Qt${_module}$")
                    string(APPEND _text "qtheaders Qt${_module} ${_dir}\n")
                endif()
            endforeach()
        endif()
    endforeach()

    foreach(_cycle ${NB_KNOWN_INCLUDE_CYCLES})
        string(REPLACE "|" " " _cycle "${_cycle}")
        string(APPEND _text "cycle ${_cycle}\n")
    endforeach()
    # The check's own fixture trees break the rules on purpose.
    string(APPEND _text "skip tests/layers/fixtures/\n")
    file(WRITE ${output} "${_text}")
endfunction()

# The layer checks as a step of the build: the programs depend on the target
# nb_layer_checks, so a build that breaks a layer rule stops before it makes
# them (./run.sh as well as ./test.sh). It runs the include graph (with the
# README's layer table), the engine words, the SQL above the records
# (tests/layers/*.py) and the symbol rule on the built static libraries, and
# runs again only when a source, a library or a check changed. Call it after
# nb_write_layer_map, with the programs that wait for it.
function(nb_add_layer_checks)
    find_program(NB_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
    if(NOT NB_PYTHON3)
        find_program(NB_PYTHON3 python3 REQUIRED)
    endif()
    set(_checks ${CMAKE_SOURCE_DIR}/tests/layers)
    # The tree's sources, build folders aside (any folder cmake configured).
    set(_sources)
    file(GLOB _tops LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/*)
    foreach(_top ${_tops})
        get_filename_component(_name ${_top} NAME)
        if(NOT IS_DIRECTORY ${_top} OR _name MATCHES "^(\\.|build)" OR EXISTS ${_top}/CMakeCache.txt)
            continue()
        endif()
        file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${_top}/*.cpp ${_top}/*.h ${_top}/*.cmake
                                                   ${_top}/CMakeLists.txt)
        list(APPEND _sources ${_found})
    endforeach()
    set(_archives)
    set(_libraries)
    file(STRINGS ${CMAKE_BINARY_DIR}/layers.map _map_lines REGEX "^(level|kit) ")
    foreach(_line ${_map_lines})
        string(REGEX REPLACE "^(level|kit) " "" _line "${_line}")
        string(REPLACE " " ";" _line "${_line}")
        foreach(_library ${_line})
            get_target_property(_type ${_library} TYPE)
            if(_type STREQUAL "STATIC_LIBRARY")
                list(APPEND _archives "${_library}=$<TARGET_FILE:${_library}>")
                list(APPEND _libraries ${_library})
            endif()
        endforeach()
    endforeach()
    file(GLOB _scripts ${_checks}/*.py)
    set(_stamp ${CMAKE_BINARY_DIR}/layer-checks.stamp)
    add_custom_command(OUTPUT ${_stamp}
        COMMAND ${NB_PYTHON3} ${_checks}/include_graph.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/layers.map
                --readme ${CMAKE_SOURCE_DIR}/README.md
        COMMAND ${NB_PYTHON3} ${_checks}/engine_words.py ${CMAKE_SOURCE_DIR} ${_checks}/engine-words.allow
        COMMAND ${NB_PYTHON3} ${_checks}/sql_in_records.py ${CMAKE_SOURCE_DIR}
        COMMAND ${NB_PYTHON3} ${_checks}/library_symbols.py ${CMAKE_BINARY_DIR}/layers.map ${_archives}
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        DEPENDS ${_sources} ${_libraries} ${CMAKE_BINARY_DIR}/layers.map ${CMAKE_SOURCE_DIR}/README.md
                ${_checks}/engine-words.allow ${_scripts}
        COMMENT "Checking the layer rules"
        VERBATIM)
    add_custom_target(nb_layer_checks DEPENDS ${_stamp})
    foreach(_program ${ARGN})
        if(TARGET ${_program})
            add_dependencies(${_program} nb_layer_checks)
        endif()
    endforeach()
endfunction()
