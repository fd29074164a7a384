# orvelle_use_access_driver(target): the test finds the mdbtools ODBC driver (Debian odbc-mdbtools) and
# registers it itself, in an odbcinst.ini of its own (see OdbcTestSupport.h).
find_file(ORVELLE_MDB_ODBC_DRIVER libmdbodbc.so
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/odbc /usr/lib/odbc /usr/lib64/odbc /usr/local/lib/odbc
    NO_DEFAULT_PATH)
function(orvelle_use_access_driver target)
    if(ORVELLE_MDB_ODBC_DRIVER)
        set(driver ${ORVELLE_MDB_ODBC_DRIVER})
    else()
        set(driver "")
    endif()
    target_compile_definitions(${target} PRIVATE ORVELLE_MDB_ODBC_DRIVER="${driver}")
endfunction()
