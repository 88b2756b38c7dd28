# The Windows downloads: a zip and, where makensis is found, an installer, both holding the
# program and its Polish read-me.

# One folder holds the program and its read-me, in the zip and in Program Files alike.
install(TARGETS kalvinty RUNTIME DESTINATION .)
# Notepad before Windows 10 takes a text without a byte-order mark for the ANSI code
# page and shows one line where there is no carriage return.
file(READ czytaj.txt.in _readme)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS czytaj.txt.in)
string(ASCII 239 187 191 _bom)
file(CONFIGURE OUTPUT czytaj.txt CONTENT "${_bom}${_readme}" @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/czytaj.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
find_program(KALVINTY_MAKENSIS makensis)
if(KALVINTY_MAKENSIS)
    list(APPEND CPACK_GENERATOR NSIS)
    set(CPACK_NSIS_EXECUTABLE ${KALVINTY_MAKENSIS})
    set(CPACK_NSIS_PACKAGE_NAME Kalvinty)
    set(CPACK_NSIS_DISPLAY_NAME Kalvinty)
    set(CPACK_NSIS_INSTALLED_ICON_NAME kalvinty.exe)
    set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Kalvinty)
    # The program keeps the birth data in its current directory, and Program Files is
    # not the user's to write, so the shortcut starts it in the user's own folder. The
    # shell expands the variable when the shortcut is opened; the shortcut takes its
    # working directory from $OUTDIR.
    set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortCut "$SMPROGRAMS\$STARTMENU_FOLDER\Kalvinty.lnk" "$INSTDIR\kalvinty.exe"
  SetOutPath "$INSTDIR"]])
    set(CPACK_NSIS_DELETE_ICONS_EXTRA [[
  Delete "$SMPROGRAMS\$MUI_TEMP\Kalvinty.lnk"]])

    # CMake's installer script, made to speak Polish as the program does: NSIS's Polish pages
    # alone, and a Polish name for the Start-menu entry that uninstalls. The uninstaller
    # also removes the vendor's registry key when the program's was the only one in it.
    # Each change names the text it replaces, so that a script of another CMake version
    # that lacks it stops the configuration rather than making an English installer.
    file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in _script)
    function(_kalvinty_nsis_replace old new)
        string(FIND "${_script}" "${old}" _at)
        if(_at EQUAL -1)
            message(FATAL_ERROR "CMake's NSIS template lacks '${old}'")
        endif()
        string(REPLACE "${old}" "${new}" _script "${_script}")
        set(_script "${_script}" PARENT_SCOPE)
    endfunction()
    string(REGEX REPLACE "  !insertmacro MUI_LANGUAGE \"[A-Za-z]+\"\n" "" _script "${_script}")
    _kalvinty_nsis_replace(
        [[!insertmacro MUI_LANGUAGE "English" ;first language is the default language]]
        [[!insertmacro MUI_LANGUAGE "Polish"]])
    _kalvinty_nsis_replace([[\Uninstall.lnk"]] [[\Odinstaluj.lnk"]])
    _kalvinty_nsis_replace(
        [[DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"]]
        [[DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"]])
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/nsis/NSIS.template.in "${_script}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
    # CPack looks for its templates here before its own.
    set(CPACK_MODULE_PATH ${CMAKE_CURRENT_BINARY_DIR}/nsis ${CMAKE_MODULE_PATH})
endif()

if(KALVINTY_PACKAGING_TESTS)
    string(REPLACE ";" "," _generators "${CPACK_GENERATOR}")
    add_test(NAME packaging_windows
        COMMAND bash ${_scripts}/windows_test.sh ${CMAKE_BINARY_DIR} ${_test_dir}/windows
                ${_generators} $<TARGET_FILE:kalvinty> ${PROJECT_VERSION})
    set_tests_properties(packaging_windows PROPERTIES TIMEOUT 300)
endif()
