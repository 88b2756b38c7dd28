# Reads the DLLs that the program imports and fails unless they are the expected ones. The
# run-time libraries are linked in, so only system DLLs may appear; comdlg32 in particular
# stays out, since the print dialog loads it on the first print and the start-up should not
# pay for it. A new import changes the start-up figures: add it here on purpose. ABSENT
# names functions that the program must not import, since it looks them up at run time to
# start where a Windows lacks them.
#
#     cmake -DOBJDUMP=objdump -DPROGRAM=kalvinty.exe "-DEXPECTED=GDI32.dll;..."
#           ["-DABSENT=GetDpiForWindow;..."] -P check_imports.cmake

foreach(var OBJDUMP PROGRAM EXPECTED)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM}
    OUTPUT_VARIABLE _dump RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" _lines "${_dump}")
set(_imports "")
foreach(_line IN LISTS _lines)
    string(REGEX REPLACE "DLL Name: *" "" _dll "${_line}")
    string(STRIP "${_dll}" _dll)
    string(TOLOWER "${_dll}" _dll)
    list(APPEND _imports "${_dll}")
endforeach()
list(SORT _imports)

set(_expected "")
foreach(_dll IN LISTS EXPECTED)
    string(TOLOWER "${_dll}" _dll)
    list(APPEND _expected "${_dll}")
endforeach()
list(SORT _expected)

if(NOT _imports STREQUAL _expected)
    message(FATAL_ERROR "${PROGRAM} imports [${_imports}], expected [${_expected}]")
endif()

foreach(_function IN LISTS ABSENT)
    if(_dump MATCHES "[ \t]${_function}\n")
        message(FATAL_ERROR "${PROGRAM} imports ${_function}, which it must look up at run time")
    endif()
endforeach()
message(STATUS "${PROGRAM} imports ${_imports}")
