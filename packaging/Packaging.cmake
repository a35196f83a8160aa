# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (scripts/package.sh): the installed tree under /usr, Debian's copyright and
# changelog files, and CPack's DEB generator with the dependencies that dpkg-shlibdeps finds.

set(QUILLTAG_MAINTAINER "Quilltag developers <quilltag@velmora.example>"
    CACHE STRING "The Maintainer field of the Debian package")

# Debian wants both in /usr/share/doc/quilltag, the changelog compressed.
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
quilltag_compressed_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${changelog})
add_custom_target(package_changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog} DESTINATION share/doc/quilltag)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quilltag)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wrap selected text in any program in HTML tags")
# The synopsis comes from the summary; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quilltag waits in the system tray of an X11 desktop. Select text in any
program, press F12 or click the tray icon, and pick a tag: the selection is
replaced by itself wrapped in that tag (an HTML tag with its parameters and
end tag, or two blocks of free text), and the clipboard is given back.

The library holds 36 groups of 36 tags with names, hints and hot keys; it is
edited in the picker, saved and loaded as tag files and printed as a listing.
The package also holds quilltag-tool, which lists, checks and converts tag
files from the command line.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLTAG_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plugins, so dpkg-shlibdeps cannot see them: Qt's X11 platform plugin, without which
# the program cannot open a window, and its SVG icon engine and image reader, which draw the
# icons. Debian moves them between packages (Debian 13 has the SVG ones in qt6-svg-plugins), so
# the packages that hold them on the building system are named; those of the Qt libraries the
# program links come from dpkg-shlibdeps already. Qt's Wayland plugin is recommended: without
# it a Wayland session gets the XWayland program.
set(qt_plugins platforms/libqxcb.so iconengines/libqsvgicon.so imageformats/libqsvg.so)
set(plugin_packages)
foreach(plugin ${qt_plugins})
    execute_process(COMMAND dpkg-query -S "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}"
                    OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE found)
    string(REGEX MATCH "^[^:,]+" owner "${owner}")
    if(NOT found EQUAL 0 OR owner STREQUAL "")
        message(STATUS "No Debian package holds Qt's ${plugin}: the package names Debian 12's")
        set(plugin_packages qt6-qpa-plugins libqt6svg6)
        break()
    endif()
    if(NOT owner MATCHES "^libqt6(core|gui|widgets)6" AND NOT owner IN_LIST plugin_packages)
        list(APPEND plugin_packages ${owner})
    endif()
endforeach()
list(JOIN plugin_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
