# The symbolic link that the Windows store tests save through, made and checked on the Linux
# side, since Wine can neither make a link nor show one as a link:
#
#     cmake -DDIR=... -DSTEP=make|check -P link_fixture.cmake
#
# make: DIR/kalvint.txt -> synced/kalvint.txt, holding 7 5 1975 14 as Windows writes them,
# and beside the target two temporary files of killed saves, an hour old: one of this user's,
# one of another user's ("nobody", where the make runs as root to give it away); and a link
# named as a temporary file to a file of this user's an hour old.
# check: the link is still a link, its target holds the record that the test saved, this
# user's temporary file is gone, and the other user's, the other link and the file that it
# leads to are still there.
set(_own ${DIR}/synced/.kalvinty-0000000a.tmp)
set(_others ${DIR}/synced/.kalvinty-0000000b.tmp)
set(_link ${DIR}/synced/.kalvinty-0000000c.tmp)
set(_linked ${DIR}/linked.txt)
if(STEP STREQUAL "make")
    file(REMOVE_RECURSE ${DIR})
    file(MAKE_DIRECTORY ${DIR}/synced)
    file(WRITE ${DIR}/synced/kalvint.txt "7\r\n5\r\n1975\r\n14")
    file(CREATE_LINK synced/kalvint.txt ${DIR}/kalvint.txt SYMBOLIC)
    file(WRITE ${_own} "1\r\n2\r\n3\r\n4")
    file(WRITE ${_others} "1\r\n2\r\n3\r\n4")
    execute_process(COMMAND chown nobody:nogroup ${_others} RESULT_VARIABLE _given
                    OUTPUT_QUIET ERROR_QUIET)
    if(_given EQUAL 0)
        file(WRITE ${DIR}/given-away "")
    else()
        file(REMOVE ${_others})
    endif()
    file(WRITE ${_linked} "1\r\n2\r\n3\r\n4")
    file(CREATE_LINK ../linked.txt ${_link} SYMBOLIC)
    execute_process(COMMAND touch -d "1 hour ago" ${_own} ${_linked})
    execute_process(COMMAND touch -h -d "1 hour ago" ${_link})
    if(EXISTS ${_others})
        execute_process(COMMAND touch -d "1 hour ago" ${_others})
    endif()
elseif(STEP STREQUAL "check")
    if(NOT IS_SYMLINK ${DIR}/kalvint.txt)
        message(FATAL_ERROR "${DIR}/kalvint.txt is no longer a link")
    endif()
    if(EXISTS ${_own})
        message(FATAL_ERROR "the save left its own stale temporary file ${_own}")
    endif()
    if(NOT EXISTS ${_linked})
        message(FATAL_ERROR "the save removed ${_linked} through a link")
    endif()
    if(NOT IS_SYMLINK ${_link})
        message(FATAL_ERROR "the save removed the link ${_link}")
    endif()
    if(EXISTS ${DIR}/given-away AND NOT EXISTS ${_others})
        message(FATAL_ERROR "the save removed another user's file ${_others}")
    endif()
    file(READ ${DIR}/synced/kalvint.txt _bytes HEX)
    string(HEX "31\r\n12\r\n2000\r\n23" _saved)
    if(NOT _bytes STREQUAL _saved)
        message(FATAL_ERROR "the link's target holds the bytes ${_bytes}, not ${_saved}")
    endif()
else()
    message(FATAL_ERROR "STEP must be make or check")
endif()
