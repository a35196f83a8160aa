# SPDX-License-Identifier: GPL-3.0-or-later
# Qt for Windows is built without its SVG module, so the Windows build draws the SVG pictures to
# PNG with rsvg-convert (librsvg2-bin): each at its SIZE as NAME.png and at twice that as
# NAME@2x.png, which QIcon picks on screens of double scale. The PNG files go into OUTPUT_DIR;
# their paths are appended to the list named by OUT.
# quilltag_png_pictures(OUT OUTPUT_DIR SIZE SVG...)
function(quilltag_png_pictures out output_dir size)
    find_program(QUILLTAG_RSVG_CONVERT rsvg-convert)
    if(NOT QUILLTAG_RSVG_CONVERT)
        message(FATAL_ERROR "The Windows build draws its pictures with rsvg-convert "
                            "(librsvg2-bin); scripts/windows-qt.sh installs it.")
    endif()
    math(EXPR double "${size} * 2")
    set(pngs ${${out}})
    foreach(svg IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH svg)
        cmake_path(GET svg STEM LAST_ONLY name)
        set(png ${output_dir}/${name}.png)
        set(png2 ${output_dir}/${name}@2x.png)
        add_custom_command(OUTPUT ${png} ${png2}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
            COMMAND ${QUILLTAG_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
            COMMAND ${QUILLTAG_RSVG_CONVERT} --width ${double} --height ${double}
                    --output ${png2} ${svg}
            DEPENDS ${svg}
            VERBATIM)
        list(APPEND pngs ${png} ${png2})
    endforeach()
    set(${out} ${pngs} PARENT_SCOPE)
endfunction()
