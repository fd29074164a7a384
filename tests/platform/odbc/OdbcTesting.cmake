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

# orvelle_label_discovered_tests(target label ...): gives every test discovered in the GoogleTest program
# all the labels. (Labels handed through gtest_discover_tests' PROPERTIES lose all but the first, since
# the list is flattened on its way into the generated script.)
function(orvelle_label_discovered_tests target)
    list(JOIN ARGN ";" labels)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${script}
        "foreach(test IN LISTS ${target}_TESTS)\n"
        "    set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\n"
        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
