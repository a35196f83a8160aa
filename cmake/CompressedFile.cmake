# SPDX-License-Identifier: GPL-3.0-or-later
# Compresses Source into Output (Output ends in .gz) at build time, as Debian installs manual
# pages and changelogs: gzip -9, and -n for no name or time stamp inside, so the same file gives
# the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
function(quilltag_compressed_file Source Output)
    string(REGEX REPLACE "\\.gz$" "" copy "${Output}")
    add_custom_command(OUTPUT ${Output}
        COMMAND ${CMAKE_COMMAND} -E copy ${Source} ${copy}
        COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy}
        DEPENDS ${Source}
        VERBATIM)
endfunction()
