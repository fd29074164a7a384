# orvelle_add_gtest(NAME name SOURCES a.cpp ... [LIBS lib ...] [LABELS label ...] [ENVIRONMENT VAR=value ...])
# One GoogleTest executable; every TEST in it becomes a CTest test carrying all the labels and the environment.
function(orvelle_add_gtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${T_NAME} PRIVATE
        ORVELLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ORVELLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/../shared/fixtures"
        ORVELLE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
    orvelle_label_discovered_tests(${T_NAME} ${T_LABELS})
    if(T_ENVIRONMENT)
        orvelle_set_discovered_tests_environment(${T_NAME} ${T_ENVIRONMENT})
    endif()
endfunction()

# orvelle_set_discovered_tests_environment(target VAR=value ...): the environment of every test discovered in
# the GoogleTest program (handed through an include file for the same reason as the labels below).
function(orvelle_set_discovered_tests_environment target)
    list(JOIN ARGN ";" environment)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
    file(WRITE ${script}
        "foreach(test IN LISTS ${target}_TESTS)\n"
        "    set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n"
        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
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
