# The Windows downloads: a zip and, where makensis is found, an installer, both holding the
# program, its Polish read-me, its licence and the notices of the libraries linked into it.

# One folder holds them all, in the zip and in the installation's folder alike.
install(TARGETS kalvinty RUNTIME DESTINATION .)
# Notepad before Windows 10 takes a text without a byte-order mark for the ANSI code
# page and shows one line where there is no carriage return.
file(READ czytaj.txt.in _readme)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS czytaj.txt.in)
string(ASCII 239 187 191 _bom)
file(CONFIGURE OUTPUT czytaj.txt CONTENT "${_bom}${_readme}" @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/czytaj.txt DESTINATION .)

# The licence and the notices of the libraries that the program links statically
# (cmake/mingw-w64-i686.cmake), which go where it goes, in CRLF lines for Notepad; both are
# ASCII and need no byte-order mark. The linker's map of the program tells which libraries
# were linked (packaging/tests/notices_test.sh).
function(_kalvinty_install_text source name)
    file(READ "${source}" _text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(CONFIGURE OUTPUT "${name}" CONTENT "${_text}" @ONLY NEWLINE_STYLE CRLF)
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${name}" DESTINATION .)
endfunction()
_kalvinty_install_text(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt)
_kalvinty_install_text(${CMAKE_CURRENT_SOURCE_DIR}/windows/third-party-notices.txt
                       THIRD-PARTY-NOTICES.txt)
set(_link_map ${CMAKE_CURRENT_BINARY_DIR}/kalvinty.map)
target_link_options(kalvinty PRIVATE "LINKER:-Map=${_link_map}")

set(CPACK_GENERATOR ZIP)
find_program(KALVINTY_MAKENSIS makensis)
if(KALVINTY_MAKENSIS)
    # The installer is made from a script of our own (windows/NSIS.template.in), where CPack
    # looks for its templates before its own: CMake's has no install for the current user,
    # and finds no earlier installation in another folder.
    list(APPEND CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_EXECUTABLE ${KALVINTY_MAKENSIS})
    set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows ${CMAKE_MODULE_PATH})
    set(CPACK_KALVINTY_ICON ${PROJECT_SOURCE_DIR}/res/kalvinty.ico)
    set(CPACK_KALVINTY_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
    file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE CPACK_KALVINTY_COPYRIGHT
         REGEX "^Copyright " LIMIT_COUNT 1)
endif()

if(KALVINTY_PACKAGING_TESTS)
    # The downloads themselves; they stay in the work folder for the installer's runs.
    string(REPLACE ";" "," _generators "${CPACK_GENERATOR}")
    set(_packages ${_test_dir}/windows)
    add_test(NAME packaging_windows
        COMMAND bash ${_scripts}/windows_test.sh ${CMAKE_BINARY_DIR} ${_packages}
                ${_generators} $<TARGET_FILE:kalvinty> ${PROJECT_VERSION} ${CMAKE_RC_COMPILER})
    set_tests_properties(packaging_windows PROPERTIES
        TIMEOUT 300 FIXTURES_SETUP windows_packages)

    add_test(NAME packaging_windows_notices
        COMMAND bash ${_scripts}/notices_test.sh ${_link_map}
                ${CMAKE_CURRENT_SOURCE_DIR}/windows/third-party-notices.txt ${CMAKE_BINARY_DIR})
    set_tests_properties(packaging_windows_notices PROPERTIES TIMEOUT ${KALVINTY_TEST_TIMEOUT})

    if(KALVINTY_MAKENSIS)
        # The installer run in Wine prefixes of their own, each under an X server of its
        # own, so that the two runs go side by side: silently, and page by page as a user
        # goes through it, read by a small tool that prints what a window shows.
        add_executable(kalvinty_window_texts tests/window_texts.cpp)
        target_include_directories(kalvinty_window_texts PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_options(kalvinty_window_texts PRIVATE -municode)
        kalvinty_warnings(kalvinty_window_texts)

        set(_installer ${_packages}/out/kalvinty-${PROJECT_VERSION}-win32.exe)
        add_test(NAME packaging_windows_silent
            COMMAND bash ${_scripts}/nsis_silent_run.sh ${_installer}
                    ${_test_dir}/windows_silent $<TARGET_FILE:kalvinty> ${PROJECT_VERSION})
        add_test(NAME packaging_windows_interactive
            COMMAND bash ${_scripts}/nsis_interactive_run.sh ${_installer}
                    ${_test_dir}/windows_interactive $<TARGET_FILE:kalvinty> ${PROJECT_VERSION}
                    $<TARGET_FILE:kalvinty_window_texts>)
        set_tests_properties(packaging_windows_silent packaging_windows_interactive PROPERTIES
            TIMEOUT 180 FIXTURES_REQUIRED windows_packages)
    endif()
endif()
