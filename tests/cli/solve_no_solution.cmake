# A scene without a way to finish it (the menu: no player) is reported as having no solution,
# with the states explored, and the exit code says so; an unknown level is named.
execute_process(COMMAND ${TILEFALL} solve 0 --content ${CONTENT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT out MATCHES "^Menu: no solution; 1 states explored in [0-9.]+ s\n$")
  message(FATAL_ERROR "solve 0 should find no solution (${rc}): ${out}${err}")
endif()
execute_process(COMMAND ${TILEFALL} solve Level99 --content ${CONTENT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no level 'Level99'")
  message(FATAL_ERROR "solve Level99 should name the level (${rc}): ${err}")
endif()
