# The folder the test programs keep ODBC's configuration and the user's
# folders in (tests/support/TestEnvironment.cpp points them there), so that a
# test run writes nothing into the home folder or the system's /tmp.
#
# odbc/odbcinst.ini holds the system's ODBC drivers as odbcinst knows them,
# with the drivers' own logs and the driver manager's trace off: Debian's
# PostgreSQL driver is registered with CommLog=1, which writes a
# psqlodbc_*.log into /tmp for each process that connects. odbc/odbc.ini
# holds no data source: a test that wants one writes its own.
set(HALVANE_TEST_ENVIRONMENT ${CMAKE_BINARY_DIR}/test-environment)

find_program(HALVANE_ODBCINST odbcinst)
set(system_drivers "")
if(HALVANE_ODBCINST)
    execute_process(COMMAND ${HALVANE_ODBCINST} -j OUTPUT_VARIABLE odbc_files ERROR_QUIET)
    string(REGEX MATCH "DRIVERS\\.*: *([^\n]*)" found_drivers "${odbc_files}")
    set(system_drivers ${CMAKE_MATCH_1})
endif()

set(drivers "")
if(system_drivers AND EXISTS ${system_drivers})
    file(READ ${system_drivers} drivers)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${system_drivers})
endif()
string(PREPEND drivers "\n")
string(REGEX REPLACE "\n[ \t]*(CommLog|Debug)[ \t]*=[^\n]*" "\n\\1=0" drivers "${drivers}")
string(REGEX REPLACE "\n[ \t]*Trace[ \t]*=[^\n]*" "\nTrace=No" drivers "${drivers}")
string(SUBSTRING "${drivers}" 1 -1 drivers)

# Written only when changed, so that a configure run does not touch them.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/odbcinst.ini.new "${drivers}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/odbcinst.ini.new
               ${HALVANE_TEST_ENVIRONMENT}/odbc/odbcinst.ini COPYONLY)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/odbc.ini.new "")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/odbc.ini.new
               ${HALVANE_TEST_ENVIRONMENT}/odbc/odbc.ini COPYONLY)
