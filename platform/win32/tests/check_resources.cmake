# Reads the resources back out of the built program with windres and compares them with
# expected_resources.rc: the dialog templates 100 and 102 with every style bit, the strings,
# the icon group's sizes and colours, the version block, the application manifest, and the
# language of each. The icon images themselves are left out; the icon's own tests look at
# them.
#
#     cmake -DWINDRES=windres -DPROGRAM=kalvinty.exe -DEXPECTED=expected_resources.rc
#           -DACTUAL=resources.rc -P check_resources.cmake

foreach(var WINDRES PROGRAM EXPECTED ACTUAL)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

execute_process(COMMAND ${WINDRES} -i ${PROGRAM} -O rc
    OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "windres could not read ${PROGRAM}: ${errors}")
endif()
# Image data is hexadecimal numbers only, so it holds no capital E before its END.
string(REGEX REPLACE "(/\\* RT_ICON \\*/\nBEGIN\n)[^E]*END\n" "\\1  (image data)\nEND\n" dump
    "${dump}")
file(WRITE ${ACTUAL} "${dump}")

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol ${EXPECTED} ${ACTUAL}
    RESULT_VARIABLE different)
if(different)
    find_program(DIFF diff)
    if(DIFF)
        execute_process(COMMAND ${DIFF} -u ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE changes)
    else()
        set(changes "(${ACTUAL} holds what the program has)")
    endif()
    message(FATAL_ERROR "the program's resources differ from ${EXPECTED}:\n${changes}")
endif()
