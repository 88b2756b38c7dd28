# Renders the page printed by the Win32 print test with Ghostscript and reads it as someone
# holding the paper would: the header line reads back as text, and the dashed, dotted and
# dash-dotted lines have the screen's dash lengths (18 pixels on and 6 off for a dash at
# 96 dpi), rather than the six times shorter ones that the printer's 600 dpi would give to
# patterns counted in dots.
#
#     cmake -DGHOSTSCRIPT=gs -DPRINTOUT=win32_printout.ps -DWORK_DIR=dir -P check_printout.cmake

include(${CMAKE_CURRENT_LIST_DIR}/read_printout.cmake)

if(NOT _text MATCHES "05 Grudzien 2001 Anna 9000")
    message(FATAL_ERROR "the header line is not on the page; Ghostscript read:\n${_text}")
endif()

# Returns in out the lengths of the runs of pixels of colour (hex rrggbb) on row y,
# alternating on and off and starting with on; the runs at either end are left out.
function(_runs y colour out)
    math(EXPR _start "${_offset} + ${y} * ${_width} * 3")
    math(EXPR _bytes "${_width} * 3")
    file(READ ${_image} _row OFFSET ${_start} LIMIT ${_bytes} HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f])" "\\1;" _pixels
        "${_row}")
    set(_runs "")
    set(_on FALSE)
    set(_length 0)
    foreach(_pixel IN LISTS _pixels)
        if(_pixel STREQUAL "${colour}")
            set(_now TRUE)
        else()
            set(_now FALSE)
        endif()
        if(_now STREQUAL _on)
            math(EXPR _length "${_length} + 1")
        else()
            if(_on OR _runs)
                list(APPEND _runs ${_length})
            endif()
            set(_on ${_now})
            set(_length 1)
        endif()
    endforeach()
    # Without the first dash and the gap after the last, which the line's ends cut short.
    list(LENGTH _runs _count)
    if(_count GREATER 3)
        list(REMOVE_AT _runs 0)
        math(EXPR _last "${_count} - 2")
        list(REMOVE_AT _runs ${_last})
        list(LENGTH _runs _count)
        math(EXPR _last "${_count} - 1")
        list(REMOVE_AT _runs ${_last})
    endif()
    set(${out} "${_runs}" PARENT_SCOPE)
endfunction()

# Checks the line of colour near row y: its runs repeat the pattern (pixels on, off, ...),
# each within two pixels, since the rasteriser widens a dash by up to a pixel at either end.
function(_check name y colour pattern)
    set(_best "")
    set(_bestCount 0)
    foreach(_dy -2 -1 0 1 2)
        math(EXPR _row "${y} + ${_dy}")
        _runs(${_row} ${colour} _found)
        list(LENGTH _found _count)
        if(_count GREATER _bestCount)
            set(_best "${_found}")
            set(_bestCount ${_count})
        endif()
    endforeach()
    list(LENGTH pattern _period)
    if(_bestCount LESS 10)
        message(FATAL_ERROR "${name}: no dashed line near row ${y} (runs: ${_best})")
    endif()
    # The runs start with a gap after the first dash was dropped, so the pattern is read
    # from its second entry.
    set(_index 1)
    foreach(_length IN LISTS _best)
        list(GET pattern ${_index} _expected)
        math(EXPR _difference "${_length} - ${_expected}")
        if(_difference GREATER 2 OR _difference LESS -2)
            message(FATAL_ERROR "${name}: runs of ${_best} pixels, expected the pattern "
                                "${pattern} repeated, each within two pixels")
        endif()
        math(EXPR _index "(${_index} + 1) % ${_period}")
    endforeach()
    message(STATUS "${name}: ${_bestCount} runs match ${pattern}")
endfunction()

# The page's origin is the printable area's corner, 150 dots of 600 dpi from the paper's.
_check("dash" 312 "00ff00" "18;6")
_check("dot" 344 "ff0000" "3;3")
_check("dash-dot" 376 "0000ff" "9;6;3;6")
