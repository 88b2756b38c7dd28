# The folders where no file may be created that the Windows kill tests save into, made and
# unlocked again on the Linux side, since Wine cannot lock a folder. An immutable folder
# (chattr +i, which only root may set) refuses every new name, root's too, while its files
# may still be written; Wine tells a program so as ERROR_ACCESS_DENIED.
#
#     cmake -DDIR=... -DSTEP=make|remove -P locked_folder_fixture.cmake
#
# make: DIR/OldLonger and DIR/OldShorter, each holding kalvint.txt, locked where chattr can.
# remove: unlocks and removes them; so does a make, for folders that an interrupted run left.
set(_folders ${DIR}/OldLonger ${DIR}/OldShorter)
foreach(_folder IN LISTS _folders)
    if(EXISTS ${_folder})
        execute_process(COMMAND chattr -i ${_folder} OUTPUT_QUIET ERROR_QUIET)
    endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
if(STEP STREQUAL "make")
    foreach(_folder IN LISTS _folders)
        file(MAKE_DIRECTORY ${_folder})
        file(WRITE ${_folder}/kalvint.txt "")
        # Where it fails (no root, a file system without the flag), the test skips the route.
        execute_process(COMMAND chattr +i ${_folder} OUTPUT_QUIET ERROR_QUIET)
    endforeach()
elseif(NOT STEP STREQUAL "remove")
    message(FATAL_ERROR "STEP must be make or remove")
endif()
