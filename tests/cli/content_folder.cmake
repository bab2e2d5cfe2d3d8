# Started outside the source tree with no content named, the game finds its own content; a
# content folder that is not there is named in the message.
set(ENV{TILEFALL_CONTENT} "")
file(MAKE_DIRECTORY ${WORK}/elsewhere)
file(WRITE ${WORK}/elsewhere/idle.txt "frames 2\n")
execute_process(COMMAND ${TILEFALL} run 3 --script idle.txt --state WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"scene\": \"Level3\"")
  message(FATAL_ERROR "run 3 from another folder did not play Level3 (${rc}): ${err}")
endif()
execute_process(COMMAND ${TILEFALL} run 3 --script idle.txt --content ${WORK}/no-content WORKING_DIRECTORY ${WORK}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "no content folder '[^']*no-content'")
  message(FATAL_ERROR "a missing content folder should be named (${rc}): ${err}")
endif()
