# Configures the small tree of walls/ for one CASE and checks the outcome: the configuration
# goes through when EXPECT is empty, and otherwise stops with a message that matches it.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${TREE} -B ${WORK_DIR}/${CASE} -DCASE=${CASE}
            -DKALVINTY_CMAKE_DIR=${KALVINTY_CMAKE_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
string(REPLACE "\n" " " errors "${errors}")
string(REGEX REPLACE " +" " " errors "${errors}")
if(EXPECT STREQUAL "")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "case ${CASE} did not configure: ${errors}")
    endif()
elseif(result EQUAL 0)
    message(FATAL_ERROR "case ${CASE} configured, but should have stopped with: ${EXPECT}")
elseif(NOT errors MATCHES "${EXPECT}")
    message(FATAL_ERROR "case ${CASE} stopped, but not with \"${EXPECT}\": ${errors}")
endif()
