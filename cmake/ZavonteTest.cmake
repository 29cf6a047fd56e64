# zavonte_add_test(NAME name LABEL unit|db|gui SOURCES ... LIBS ...)
# Registers one test executable with CTest, run offscreen with a UTF-8 locale.
function(zavonte_add_test)
    cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;ZAVONTE_SCHEMA=${CMAKE_SOURCE_DIR}/db/schema.sql")
endfunction()
