# The symbolic link that the Windows store tests save through, made and checked on the Linux
# side, since Wine can neither make a link nor show one as a link:
#
#     cmake -DDIR=... -DSTEP=make|check -P link_fixture.cmake
#
# make: DIR/kalvint.txt -> synced/kalvint.txt, holding 7 5 1975 14 as Windows writes them.
# check: the link is still a link, and its target holds the record that the test saved.
if(STEP STREQUAL "make")
    file(REMOVE_RECURSE ${DIR})
    file(MAKE_DIRECTORY ${DIR}/synced)
    file(WRITE ${DIR}/synced/kalvint.txt "7\r\n5\r\n1975\r\n14")
    file(CREATE_LINK synced/kalvint.txt ${DIR}/kalvint.txt SYMBOLIC)
elseif(STEP STREQUAL "check")
    if(NOT IS_SYMLINK ${DIR}/kalvint.txt)
        message(FATAL_ERROR "${DIR}/kalvint.txt is no longer a link")
    endif()
    file(READ ${DIR}/synced/kalvint.txt _bytes HEX)
    string(HEX "31\r\n12\r\n2000\r\n23" _saved)
    if(NOT _bytes STREQUAL _saved)
        message(FATAL_ERROR "the link's target holds the bytes ${_bytes}, not ${_saved}")
    endif()
else()
    message(FATAL_ERROR "STEP must be make or check")
endif()
