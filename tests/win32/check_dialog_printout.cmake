# Renders the page that "Wydrukuj" of the real dialog printed under Wine (print_test.cpp) with
# Ghostscript, and reads it as someone holding the paper would: the header line and the
# legend read back as text, and the three curves cross the chart from left to right, in
# black, green and red.
#
#     cmake -DGHOSTSCRIPT=gs -DPRINTOUT=kalvinty_dialog_printout.ps -DWORK_DIR=dir
#           -P check_dialog_printout.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../platform/win32/tests/read_printout.cmake)

# Birth 7.5.1975 at 14, target 5.3.2001, name Anna.
foreach(_expected "05 Marzec 2001 Anna 9434" "Fiz" "Ps" "Int")
    string(FIND "${_text}" "${_expected}" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "\"${_expected}\" is not on the page; Ghostscript read:\n${_text}")
    endif()
endforeach()

# The printer has 600 dpi, so the page's frame is W = 4320, H = 1440, L = T = 120 dots, with
# the midline at 840; the page's origin is the printable area's corner, 150 dots from the
# paper's. At 96 dpi a dot d of the page is pixel (d + 150) * 96 / 600.
function(_pixel dots out)
    math(EXPR _p "(${dots} + 150) * 96 / 600")
    set(${out} ${_p} PARENT_SCOPE)
endfunction()
_pixel(120 _top)
_pixel(1560 _bottom)
_pixel(840 _midline)

# Halfway between grid lines k and k + 1 every curve has a segment and the grid has none; the
# midline's rows are left out.
set(_columns "")
foreach(_k RANGE 0 38)
    math(EXPR _dots "${_k} * 108 + 120 + 54")
    _pixel(${_dots} _x)
    list(APPEND _columns ${_x})
endforeach()
set(_black "")
set(_green "")
set(_red "")
math(EXPR _bytes "${_width} * 3")
foreach(_y RANGE ${_top} ${_bottom})
    math(EXPR _distance "${_y} - ${_midline}")
    if(_distance GREATER -3 AND _distance LESS 3)
        continue()
    endif()
    math(EXPR _start "${_offset} + ${_y} * ${_bytes}")
    file(READ ${_image} _row OFFSET ${_start} LIMIT ${_bytes} HEX)
    foreach(_x IN LISTS _columns)
        math(EXPR _at "${_x} * 6")
        string(SUBSTRING "${_row}" ${_at} 6 _rgb)
        if(_rgb STREQUAL "000000")
            list(APPEND _black ${_x})
        elseif(_rgb STREQUAL "00ff00")
            list(APPEND _green ${_x})
        elseif(_rgb STREQUAL "ff0000")
            list(APPEND _red ${_x})
        endif()
    endforeach()
endforeach()

# The solid curve crosses every column, but where a curve drawn after it covers its pixel;
# the dashed and the dotted one leave gaps.
foreach(_curve "black;30" "green;20" "red;15")
    list(GET _curve 0 _colour)
    list(GET _curve 1 _least)
    set(_found ${_${_colour}})
    list(REMOVE_DUPLICATES _found)
    list(LENGTH _found _count)
    if(_count LESS _least)
        message(FATAL_ERROR "the ${_colour} curve crosses ${_count} of the 39 columns between "
                            "the grid lines, fewer than ${_least}: ${_found}")
    endif()
    message(STATUS "${_colour} curve: ${_count} of 39 columns")
endforeach()
