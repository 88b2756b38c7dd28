# Fails when a program defines a symbol that a testing library defines: the seams and
# stand-ins that tests reach the platform through stay out of the programs.
#
#     cmake -DNM=nm -DLIBRARY=libtesting.a "-DPROGRAMS=a;b" -P check_symbols.cmake

foreach(var NM LIBRARY PROGRAMS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

# Returns in out what nm lists of a file's defined global symbols, one "type name" a line.
function(defined_symbols file out)
    execute_process(COMMAND ${NM} --defined-only -g ${file}
        OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${NM} could not read ${file}: ${errors}")
    endif()
    set(${out} "${listing}" PARENT_SCOPE)
endfunction()

# The library's own definitions: its functions and its data, not the inline and template
# code (weak symbols) that any user of the same headers defines as well.
defined_symbols(${LIBRARY} library)
string(REGEX MATCHALL "[0-9a-fA-F]+ [TDBR] [^\n]+" entries "${library}")
set(own)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^[0-9a-fA-F]+ [TDBR] " "" name "${entry}")
    list(APPEND own "${name}")
endforeach()
list(LENGTH own count)
if(count EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} defines no symbols: the check would see nothing")
endif()

foreach(program IN LISTS PROGRAMS)
    defined_symbols(${program} listing)
    foreach(name IN LISTS own)
        string(FIND "${listing}" " ${name}\n" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "${program} carries ${name} of the testing library ${LIBRARY}")
        endif()
    endforeach()
    message(STATUS "${program}: none of the ${count} symbols of ${LIBRARY}")
endforeach()
