# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows programs' folder as it ships: the licence beside the programs, their help and
# libraries (installed by their own folders); scripts/windows-package.sh adds Qt's and MinGW's
# DLLs and makes the zip and the installer from it.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
