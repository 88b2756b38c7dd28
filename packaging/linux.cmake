# The Linux install tree and the Debian package made from it. The release (version, date,
# maintainer) is the latest entry of packaging/changelog, the licence is LICENSE: the
# metadata, the manual pages and the package take them from there.
include(GNUInstallDirs)

find_program(KALVINTY_HELP2MAN help2man REQUIRED)
find_program(KALVINTY_GZIP gzip REQUIRED)

# --- The release -------------------------------------------------------------------------
# The first line names the version and the package revision; the entry's trailer the
# maintainer and the date.
set(_changelog ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog}
             ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${_changelog} _head LIMIT_COUNT 1)
file(STRINGS ${_changelog} _trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _head MATCHES "^kalvinty \\(([^)-]+)-([0-9]+)\\) "
   OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog: the latest entry, '${_head}', is not the "
                        "project's version ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
if(NOT _trailer MATCHES "^ -- (.+ <[^>]+>)  (.+)$")
    message(FATAL_ERROR "packaging/changelog: no ' -- NAME <MAIL>  DATE' trailer")
endif()
# The project has no mail address yet: the changelog's, and so the package's maintainer,
# is under .invalid, the domain kept for names that are no address (RFC 2606).
set(KALVINTY_MAINTAINER "${CMAKE_MATCH_1}")
set(_release_time "${CMAKE_MATCH_2}")
# GNU date reads the changelog's RFC 2822 date; the metadata want it in other spellings.
function(_kalvinty_release_time name format)
    execute_process(COMMAND date -u -d "${_release_time}" "+${format}"
        OUTPUT_VARIABLE _value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
        message(FATAL_ERROR "packaging/changelog: date cannot read '${_release_time}'")
    endif()
    set(KALVINTY_RELEASE_${name} "${_value}" PARENT_SCOPE)
endfunction()
_kalvinty_release_time(DATE %Y-%m-%d)
_kalvinty_release_time(EPOCH %s)
_kalvinty_release_time(MONTH "%B %Y")

# --- Programs, desktop entry, metadata -----------------------------------------------------
install(TARGETS kalvinty kalvinty-chart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# kalvinty-chart's pictures, which it loads from its private folder relative to itself.
install(TARGETS kalvinty_chart_pictures LIBRARY DESTINATION ${KALVINTY_MODULE_DIR})
install(FILES ${KALVINTY_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${KALVINTY_APP_ID}.metainfo.xml.in ${KALVINTY_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${KALVINTY_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# --- Icons: the theme's sizes and the scalable one, from the same art as the program's ----
set(_generated "")
foreach(_size 16 22 24 32 48 64 128 256 scalable)
    if(_size STREQUAL "scalable")
        set(_dir scalable)
        set(_icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${_dir}/kalvinty.svg)
        set(_make --svg ${_icon})
    else()
        set(_dir ${_size}x${_size})
        set(_icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${_dir}/kalvinty.png)
        set(_make --png ${_size} ${_icon})
    endif()
    add_custom_command(
        OUTPUT ${_icon}
        COMMAND ${CMAKE_COMMAND} -E make_directory icons/${_dir}
        COMMAND kalvinty_make_icon ${_make}
        DEPENDS kalvinty_make_icon
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        COMMENT "Drawing the ${_size} icon"
        VERBATIM)
    install(FILES ${_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_dir}/apps)
    list(APPEND _generated ${_icon})
endforeach()

# --- Manual pages, compressed as Debian keeps them -----------------------------------------
configure_file(kalvinty.1.in kalvinty.1 @ONLY)
set(_chart_page ${CMAKE_CURRENT_BINARY_DIR}/kalvinty-chart.1)
# The exporter's page is its English --help and --version, so the two cannot disagree, and
# the sections that --help has no place for (FILES, EXAMPLES, SEE ALSO) from kalvinty-chart.h2m.
# help2man reads the program through manual-help.sh, which turns the help's exit status into
# a section of its own and leaves out the help's pointer to this page.
set(_manual_help ${CMAKE_CURRENT_BINARY_DIR}/manual/kalvinty-chart)
file(GENERATE OUTPUT ${_manual_help} INPUT ${CMAKE_CURRENT_SOURCE_DIR}/manual-help.sh.in
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                      WORLD_READ WORLD_EXECUTE)
add_custom_command(
    OUTPUT ${_chart_page}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KALVINTY_RELEASE_EPOCH} LC_ALL=C
            ${KALVINTY_HELP2MAN} --no-info --no-discard-stderr --locale C
            --name "draw the Kalvinty biorhythm chart into a file"
            --include ${CMAKE_CURRENT_SOURCE_DIR}/kalvinty-chart.h2m
            --output ${_chart_page} ${_manual_help}
    DEPENDS kalvinty-chart ${CMAKE_CURRENT_SOURCE_DIR}/kalvinty-chart.h2m
            ${CMAKE_CURRENT_SOURCE_DIR}/manual-help.sh.in
    COMMENT "Making the manual page of kalvinty-chart from its --help"
    VERBATIM)
configure_file(changelog changelog.Debian COPYONLY)
foreach(_file kalvinty.1 kalvinty-chart.1 changelog.Debian)
    # -n leaves out the name and the time, so the same sources give the same package.
    add_custom_command(
        OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${_file}.gz
        COMMAND ${KALVINTY_GZIP} -9nkf ${_file}
        DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${_file}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        COMMENT "Compressing ${_file}"
        VERBATIM)
    list(APPEND _generated ${CMAKE_CURRENT_BINARY_DIR}/${_file}.gz)
endforeach()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kalvinty.1.gz ${CMAKE_CURRENT_BINARY_DIR}/kalvinty-chart.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES kalvinty-chart.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME kalvinty-chart)

# --- Licence and changelog, where Debian looks for them ------------------------------------
# LICENSE as a machine-readable copyright file: its copyright line, then its terms, each
# line of a field's continuation starting with a space and an empty one written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE _license)
if(NOT _license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: not the MIT licence with one copyright line")
endif()
set(_copyright_holder "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" _terms "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " _terms "\n${_terms}")
# The project has no address to give as its contact or its source, fields the format
# leaves out when there is none.
file(CONFIGURE OUTPUT copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Kalvinty

Files: *
Copyright: ${_copyright_holder}
License: Expat

License: Expat${_terms}
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# What only the Debian package holds: its changelog, and where lintian is told why a tag
# does not apply (each override gives its reason). cmake --install leaves the component out;
# the package takes it as well as the rest (CPACK_INSTALL_CMAKE_PROJECTS below).
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kalvinty COMPONENT debian EXCLUDE_FROM_ALL)

add_custom_target(kalvinty_install_files ALL DEPENDS ${_generated})

# --- The Debian package --------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
# Everything an install puts in place, and the Debian package's own component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
# The default build keeps its debugging symbols; the package goes without them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KALVINTY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps finds the Qt libraries the programs link and adds them to the packages
# named here; Qt's X11 plugin, loaded at run time, comes with libqt6gui6, which the
# programs link as well. The chart's letters are measured and drawn in DejaVu Sans, which
# stands in for the dialog's font. The Qt backend calls Qt's platform interface (on
# Wayland), which holds only within the Qt release it was built with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-base-abi (= ${Qt6_VERSION})")
# Qt's own texts (the print dialog, the edit fields' menu) in Polish, as the program is, and
# Qt's Wayland plugin, so that the program runs natively on a Wayland desktop rather than
# through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

if(KALVINTY_TESTS)
    add_test(NAME packaging_bash_completion
        COMMAND bash ${_scripts}/completion_test.sh
                ${CMAKE_CURRENT_SOURCE_DIR}/kalvinty-chart.bash-completion
                $<TARGET_FILE:kalvinty-chart> ${_test_dir}/completion)
    set_tests_properties(packaging_bash_completion PROPERTIES TIMEOUT 60)
endif()

if(KALVINTY_PACKAGING_TESTS)
    add_test(NAME packaging_install_tree
        COMMAND bash ${_scripts}/install_tree_test.sh ${CMAKE_BINARY_DIR}
                ${_test_dir}/install_tree ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_tree.txt)
    # Both write the build's install_manifest.txt (CPack as it installs the package's tree),
    # which the install tree's test then reads to uninstall.
    set_tests_properties(packaging_install_tree PROPERTIES TIMEOUT 120
                         RESOURCE_LOCK kalvinty_install_manifest)

    add_test(NAME packaging_deb
        COMMAND bash ${_scripts}/deb_test.sh ${CMAKE_BINARY_DIR} ${_test_dir}/deb
                ${CMAKE_CURRENT_SOURCE_DIR}/tests/install_tree.txt
                ${CMAKE_CURRENT_SOURCE_DIR}/tests/debian_only.txt ${PROJECT_VERSION})
    set_tests_properties(packaging_deb PROPERTIES TIMEOUT 300
                         RESOURCE_LOCK kalvinty_install_manifest)
endif()
