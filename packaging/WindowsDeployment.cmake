# Windows: windeployqt copies beside the installed programs the Qt libraries,
# the platform, print-support and SQL-driver plugins (SQLite, and ODBC for
# the Access files) and the Visual C++ runtime, so the installer runs on a
# machine without Qt. CPack wraps the result in an NSIS installer with a Start
# menu entry and an uninstaller.
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
find_program(WINDEPLOYQT windeployqt HINTS "${qt_prefix}/bin" REQUIRED)

set(installed_programs "")
foreach(program halvane halvane-run halvane-workspace)
    string(APPEND installed_programs
           " \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}.exe\"")
endforeach()
install(CODE "
    execute_process(
        COMMAND \"${WINDEPLOYQT}\" --no-translations --compiler-runtime ${installed_programs}
        COMMAND_ERROR_IS_FATAL ANY)
")

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Halvane)
set(CPACK_PACKAGE_EXECUTABLES halvane Halvane)
set(CPACK_NSIS_DISPLAY_NAME Halvane)
set(CPACK_NSIS_PACKAGE_NAME Halvane)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# Offered, not forced: a scheduled halvane-run then needs no full path.
set(CPACK_NSIS_MODIFY_PATH ON)
