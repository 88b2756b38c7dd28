# Included by the scripts that check a printed page: reads the PostScript file PRINTOUT
# (written by a print test under Wine) with Ghostscript, as text into _text and rendered at
# 96 dpi into the binary PPM file _image, whose pixels start at byte _offset, _width pixels
# to a row. GHOSTSCRIPT, PRINTOUT and WORK_DIR must be set.

foreach(var GHOSTSCRIPT PRINTOUT WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
if(NOT EXISTS "${PRINTOUT}")
    message(FATAL_ERROR "${PRINTOUT} does not exist: the print test has not written it")
endif()

set(_gs ${GHOSTSCRIPT} -q -dSAFER -dBATCH -dNOPAUSE)

execute_process(COMMAND ${_gs} -sDEVICE=txtwrite -o - ${PRINTOUT}
    OUTPUT_VARIABLE _text RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "Ghostscript could not read ${PRINTOUT} (${_rc})")
endif()

# At 96 dpi a pixel of the rendering is a pixel of the screen.
get_filename_component(_name ${PRINTOUT} NAME_WE)
set(_image ${WORK_DIR}/${_name}.ppm)
execute_process(COMMAND ${_gs} -sDEVICE=ppmraw -r96 -o ${_image} ${PRINTOUT}
    RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "Ghostscript could not render ${PRINTOUT} (${_rc})")
endif()
file(READ ${_image} _header LIMIT 200)
if(NOT _header MATCHES "^(P6\n(#[^\n]*\n)*([0-9]+) ([0-9]+)\n255\n)")
    message(FATAL_ERROR "${_image} is no binary PPM")
endif()
string(LENGTH "${CMAKE_MATCH_1}" _offset)
set(_width ${CMAKE_MATCH_3})
