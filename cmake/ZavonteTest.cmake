# zavonte_add_test([NAME name] LABEL unit|db|gui [SHARDS n] SOURCES FooBarTest.cpp ... LIBS ...)
# Registers one test executable with CTest, run offscreen with a UTF-8 locale. SHARDS splits a long GoogleTest
# executable into n CTest tests <name>_1 ... <name>_n that run its cases in parallel (GTEST_SHARD_INDEX). A test labelled "db" runs a second
# time against a private Firebird server (when the server package is installed), as "<name>_server"; its temporary
# files go to the server's data folder, the only one its DatabaseAccess lets it open.
# Every test follows one naming scheme: tests/<folder>/FooBarTest.cpp (the first source) builds the target and
# CTest test <folder>_foo_bar_test. NAME may be left out; when given, it must be that name.
set(ZAVONTE_TEST_SERVER_DIR ${CMAKE_BINARY_DIR}/test-firebird-server)
set(ZAVONTE_TEST_LOCK_DIR ${CMAKE_BINARY_DIR}/test-firebird-lock)
file(MAKE_DIRECTORY ${ZAVONTE_TEST_LOCK_DIR})
set(ZAVONTE_HAVE_TEST_SERVER OFF)
if(EXISTS /usr/sbin/firebird)
    set(ZAVONTE_HAVE_TEST_SERVER ON)
endif()

# zavonte_test_name(<variable> FooBarTest.cpp): the target name of a test source in the current folder.
function(zavonte_test_name out source)
    get_filename_component(stem ${source} NAME_WE)
    if(NOT stem MATCHES "^[A-Z][A-Za-z0-9]*Test$")
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${source}: a test's file is named FooBarTest.cpp")
    endif()
    string(REGEX REPLACE "Test$" "" stem ${stem})
    string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" snake ${stem})
    string(TOLOWER ${snake} snake)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(${out} ${folder}_${snake}_test PARENT_SCOPE)
endfunction()

function(zavonte_add_test)
    cmake_parse_arguments(T "" "NAME;LABEL;SHARDS" "SOURCES;LIBS" ${ARGN})
    list(GET T_SOURCES 0 first_source)
    zavonte_test_name(expected ${first_source})
    if(NOT T_NAME)
        set(T_NAME ${expected})
    elseif(NOT T_NAME STREQUAL expected)
        message(FATAL_ERROR "The test of ${first_source} is named ${expected}, not ${T_NAME}")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
    # The embedded engine's lock files are shared by every process that uses the same folder: each build tree's
    # tests get their own, so that a test run never waits on a process of another tree (or of the user). The
    # user's settings of a test run (window size and the like) stay in the build tree too.
    set(environment "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;FIREBIRD_LOCK=${ZAVONTE_TEST_LOCK_DIR};XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config")
    if(T_SHARDS)
        math(EXPR last "${T_SHARDS} - 1")
        foreach(shard RANGE ${last})
            math(EXPR number "${shard} + 1")
            add_test(NAME ${T_NAME}_${number} COMMAND ${T_NAME})
            set_tests_properties(${T_NAME}_${number} PROPERTIES LABELS ${T_LABEL}
                ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${shard}")
        endforeach()
        return()
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${environment}")
    if(T_LABEL STREQUAL "db" AND ZAVONTE_HAVE_TEST_SERVER)
        add_test(NAME ${T_NAME}_server COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}_server PROPERTIES LABELS "db;server" FIXTURES_REQUIRED firebird_server
            ENVIRONMENT "${environment};ZAVONTE_TEST_SERVER_FILE=${ZAVONTE_TEST_SERVER_DIR}/address;ISC_USER=SYSDBA;ISC_PASSWORD=kelpstone;TMPDIR=${ZAVONTE_TEST_SERVER_DIR}/data")
    endif()
endfunction()

if(ZAVONTE_HAVE_TEST_SERVER)
    add_test(NAME firebird_server_start
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/firebird_test_server.sh start ${ZAVONTE_TEST_SERVER_DIR})
    add_test(NAME firebird_server_stop
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/firebird_test_server.sh stop ${ZAVONTE_TEST_SERVER_DIR})
    set_tests_properties(firebird_server_start PROPERTIES FIXTURES_SETUP firebird_server LABELS server)
    set_tests_properties(firebird_server_stop PROPERTIES FIXTURES_CLEANUP firebird_server LABELS server)
endif()
