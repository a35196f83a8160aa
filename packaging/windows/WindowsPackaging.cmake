# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows programs' folder as it ships: the licence beside the programs, their help and
# libraries (installed by their own folders); scripts/windows-package.sh adds Qt's and MinGW's
# DLLs and makes the zip and the installer from it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The programs' icon, drawn from the same SVG as the Linux desktops' one, so that the two never
# drift apart. 256 pixels is the size Explorer shows large; it goes in as PNG, as Windows
# expects at that size, and the small sizes as bitmaps for the title bars and lists.
find_program(QUILLTAG_RSVG_CONVERT rsvg-convert)
find_program(QUILLTAG_ICOTOOL icotool)
if(NOT QUILLTAG_RSVG_CONVERT OR NOT QUILLTAG_ICOTOOL)
    message(FATAL_ERROR "The Windows icon needs rsvg-convert (librsvg2-bin) and icotool "
                        "(icoutils); scripts/windows-qt.sh installs them.")
endif()
set(quilltag_windows_dir ${PROJECT_BINARY_DIR}/packaging/windows)
set(quilltag_icon_svg ${PROJECT_SOURCE_DIR}/data/desktop/com.velmora.Quilltag.svg)
set(QUILLTAG_WINDOWS_ICON ${quilltag_windows_dir}/quilltag.ico)
set(quilltag_icon_commands)
set(quilltag_icon_bitmaps)
foreach(size 16 24 32 48 256)
    set(png ${quilltag_windows_dir}/icon-${size}.png)
    list(APPEND quilltag_icon_commands COMMAND ${QUILLTAG_RSVG_CONVERT} --width ${size}
         --height ${size} --output ${png} ${quilltag_icon_svg})
    if(size EQUAL 256)
        set(quilltag_icon_large ${png})
    else()
        list(APPEND quilltag_icon_bitmaps ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${QUILLTAG_WINDOWS_ICON}
    ${quilltag_icon_commands}
    COMMAND ${QUILLTAG_ICOTOOL} --create --output ${QUILLTAG_WINDOWS_ICON}
            ${quilltag_icon_bitmaps} --raw=${quilltag_icon_large}
    DEPENDS ${quilltag_icon_svg}
    COMMENT "Drawing the Windows icon quilltag.ico"
    VERBATIM)
add_custom_target(quilltag_windows_icon DEPENDS ${QUILLTAG_WINDOWS_ICON})

# Each program's version resource, which src/app and src/tool compile in. The resource compiler
# reports no dependencies, so each .rc is told that it reads the icon.
foreach(program IN ITEMS "quilltag;Quilltag" "quilltag-tool;Quilltag command-line tool")
    list(GET program 0 QUILLTAG_RC_NAME)
    list(GET program 1 QUILLTAG_RC_DESCRIPTION)
    set(QUILLTAG_RC_FILE ${QUILLTAG_RC_NAME}.exe)
    set(QUILLTAG_RC_ICON ${QUILLTAG_WINDOWS_ICON})
    set(rc ${quilltag_windows_dir}/${QUILLTAG_RC_NAME}.rc)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/quilltag.rc.in ${rc} @ONLY)
    add_dependencies(${QUILLTAG_RC_NAME} quilltag_windows_icon)
    set_source_files_properties(${rc} TARGET_DIRECTORY ${QUILLTAG_RC_NAME}
                                PROPERTIES OBJECT_DEPENDS ${QUILLTAG_WINDOWS_ICON})
endforeach()
