# orvelle_add_gtest(NAME name SOURCES a.cpp ... [LIBS lib ...] [LABELS label ...])
# One GoogleTest executable; every TEST in it becomes a CTest test carrying the labels.
function(orvelle_add_gtest)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${T_NAME} PRIVATE
        ORVELLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        ORVELLE_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/../shared/fixtures"
        ORVELLE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    if(NOT T_LABELS)
        set(T_LABELS unit)
    endif()
    gtest_discover_tests(${T_NAME} PROPERTIES LABELS "${T_LABELS}" DISCOVERY_TIMEOUT 60)
endfunction()
