# The scene of a headless run may be given by its name in the build; a name that is neither a
# build scene nor a file stops the run with a message that names it.
file(WRITE ${WORK}/names_idle.txt "frames 2\n")
execute_process(COMMAND ${TILEFALL} run Level3 --script ${WORK}/names_idle.txt --state --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "run Level3 failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "\"scene\": \"Level3\",[ \n]*\"buildIndex\": 3")
  message(FATAL_ERROR "run Level3 did not play build scene 3")
endif()
execute_process(COMMAND ${TILEFALL} run Level99 --script ${WORK}/names_idle.txt --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "cannot read scene 'Level99'.*build index")
  message(FATAL_ERROR "run Level99 should fail naming the scene (${rc}): ${err}")
endif()
