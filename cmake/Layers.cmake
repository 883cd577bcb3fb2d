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
