# SPDX-License-Identifier: GPL-3.0-or-later
# Generates the client code of Wayland protocol descriptions with wayland-scanner: a header for
# each, and the interface tables in one static library that the Wayland clients link.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_SCANNER)
    find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
endif()

function(quilltag_wayland_protocols Target)
    set(outputs)
    foreach(xml IN LISTS ARGN)
        get_filename_component(name ${xml} NAME_WE)
        set(header ${CMAKE_CURRENT_BINARY_DIR}/${name}-client-protocol.h)
        set(code ${CMAKE_CURRENT_BINARY_DIR}/${name}-protocol.c)
        add_custom_command(OUTPUT ${header}
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
            DEPENDS ${xml} VERBATIM)
        add_custom_command(OUTPUT ${code}
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
            DEPENDS ${xml} VERBATIM)
        list(APPEND outputs ${header} ${code})
    endforeach()
    add_library(${Target} STATIC ${outputs})
    target_include_directories(${Target} PUBLIC ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${Target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
