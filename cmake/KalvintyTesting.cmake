# Test programs: GoogleTest, one ctest entry per test case, each with a timeout so that a
# forgotten modal box fails instead of hanging.
option(KALVINTY_TESTS "Build the tests and the benchmarks (GoogleTest, Google Benchmark)" ON)

if(NOT KALVINTY_TESTS)
    # A build of the programs alone needs neither library. The test programs are still
    # declared, outside the default build and ctest, so that the lists that go on to
    # configure them need no conditions of their own.
    function(kalvinty_add_test name)
        cmake_parse_arguments(PARSE_ARGV 1 arg "NO_MAIN" ""
                              "SOURCES;LIBRARIES;ENVIRONMENT;PROPERTIES")
        add_executable(${name} EXCLUDE_FROM_ALL ${arg_SOURCES})
        target_link_libraries(${name} PRIVATE kalvinty_test_support ${arg_LIBRARIES})
    endfunction()
    function(kalvinty_test_at_qt_scales name)
    endfunction()
    function(kalvinty_add_folder_fixture fixture)
    endfunction()
    return()
endif()

include(GoogleTest)

if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest as sources for other targets; build them with this toolchain.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # GoogleTest 1.11 and later name their targets GTest::gtest themselves.
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
else()
    find_package(GTest REQUIRED)
endif()

set(KALVINTY_TEST_TIMEOUT 60 CACHE STRING "Seconds one test case may take")

# kalvinty_add_test(name SOURCES ... LIBRARIES ... [ENVIRONMENT ...] [PROPERTIES ...]
#                   [NO_MAIN])
# PROPERTIES are further ctest properties of every test case, as name value pairs. Every
# test program links what the tests of the whole tree share (kalvinty_test_support,
# tests/support/).
function(kalvinty_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_MAIN" ""
                          "SOURCES;LIBRARIES;ENVIRONMENT;PROPERTIES")
    add_executable(${name} ${arg_SOURCES})
    kalvinty_warnings(${name})
    target_link_libraries(${name} PRIVATE kalvinty_test_support)
    if(arg_NO_MAIN)
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
    endif()
    # An empty ENVIRONMENT would take the next property's name as its value.
    set(_environment "")
    if(arg_ENVIRONMENT)
        set(_environment ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
    _kalvinty_discover_tests(${name} "" ${_environment} ${arg_PROPERTIES})
endfunction()

# kalvinty_add_folder_fixture(fixture SCRIPT script DIR dir [CLEANUP step name])
# A folder that the Windows tests under Wine cannot make themselves (a full disk, locked
# folders, a link), made on the Linux side by a CMake script run with -DDIR=dir -DSTEP=...:
# ${fixture}_made runs it with STEP=make before the tests with FIXTURES_REQUIRED fixture,
# and ${fixture}_<name> with STEP=<step> after them (by default "remove", named "removed").
function(kalvinty_add_folder_fixture fixture)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT;DIR" "CLEANUP")
    if(NOT arg_CLEANUP)
        set(arg_CLEANUP remove removed)
    endif()
    list(GET arg_CLEANUP 0 _step)
    list(GET arg_CLEANUP 1 _name)
    add_test(NAME ${fixture}_made
        COMMAND ${CMAKE_COMMAND} -DDIR=${arg_DIR} -DSTEP=make -P ${arg_SCRIPT})
    add_test(NAME ${fixture}_${_name}
        COMMAND ${CMAKE_COMMAND} -DDIR=${arg_DIR} -DSTEP=${_step} -P ${arg_SCRIPT})
    set_tests_properties(${fixture}_made PROPERTIES
        FIXTURES_SETUP ${fixture} TIMEOUT ${KALVINTY_TEST_TIMEOUT})
    set_tests_properties(${fixture}_${_name} PROPERTIES
        FIXTURES_CLEANUP ${fixture} TIMEOUT ${KALVINTY_TEST_TIMEOUT})
endfunction()

# kalvinty_test_at_qt_scales(name scale...)
# Runs every case of the test program once more offscreen at each Qt scale factor
# (QT_SCALE_FACTOR), as ctest entries of their own named CASE.AtSCALE.
function(kalvinty_test_at_qt_scales name)
    foreach(_scale IN LISTS ARGN)
        _kalvinty_discover_tests(${name} .At${_scale}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${_scale}")
    endforeach()
endfunction()

# Makes each case of the test program a ctest entry, its name suffixed by suffix, with the
# timeout of a case and the further properties given. A case's name, not a dump of its
# parameter's bytes, names it in ctest's output.
function(_kalvinty_discover_tests name suffix)
    gtest_discover_tests(${name}
        TEST_SUFFIX "${suffix}"
        NO_PRETTY_VALUES
        DISCOVERY_TIMEOUT 120
        DISCOVERY_MODE PRE_TEST
        PROPERTIES TIMEOUT ${KALVINTY_TEST_TIMEOUT} ${ARGN})
endfunction()
