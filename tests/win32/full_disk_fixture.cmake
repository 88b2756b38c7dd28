# The full disk that the Windows dialog test saves onto under Wine, made and taken away on
# the Linux side: a 64 KiB tmpfs, which only root may mount, holding kalvint.txt as Windows
# writes it and a filler that takes every page left.
#
#     cmake -DDIR=... -DSTEP=make|remove -P full_disk_fixture.cmake
#
# make: mounts and fills DIR; where no tmpfs can be mounted, DIR is left empty and the test
# skips. remove: unmounts DIR.
if(STEP STREQUAL "make")
    execute_process(COMMAND umount -l ${DIR} OUTPUT_QUIET ERROR_QUIET)
    file(REMOVE_RECURSE ${DIR})
    file(MAKE_DIRECTORY ${DIR})
    execute_process(COMMAND mount -t tmpfs -o size=64k,mode=0755 tmpfs ${DIR}
        RESULT_VARIABLE _mounted OUTPUT_QUIET ERROR_VARIABLE _why)
    if(NOT _mounted EQUAL 0)
        message(STATUS "no tmpfs on ${DIR}: ${_why}")
        return()
    endif()
    file(WRITE ${DIR}/kalvint.txt "7\r\n5\r\n1975\r\n14")
    # dd stops at the first write that finds no room.
    execute_process(COMMAND dd if=/dev/zero of=${DIR}/filler bs=4096
        OUTPUT_QUIET ERROR_QUIET)
elseif(STEP STREQUAL "remove")
    execute_process(COMMAND umount -l ${DIR} OUTPUT_QUIET ERROR_QUIET)
else()
    message(FATAL_ERROR "STEP must be make or remove")
endif()
