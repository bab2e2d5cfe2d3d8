# Plays from the menu through level 1 into level 2 with the real executable, then starts the
# game again on the same store and checks that the progress map kept level 2 open.
set(store ${WORK}/menu_to_level2.db)
file(REMOVE ${store})
execute_process(COMMAND ${TILEFALL} run 0 --script ${SCRIPT} --state --store ${store} --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "\"scene\": \"Level2\"")
  message(FATAL_ERROR "the run did not end in Level2")
endif()
file(WRITE ${WORK}/idle.txt "frames 3\n")
execute_process(COMMAND ${TILEFALL} run 0 --script ${WORK}/idle.txt --state --store ${store} --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the second start failed (${rc}): ${err}")
endif()
string(REGEX MATCH "\"completedLevels\": {[^}]*}" map "${out}")
string(REGEX REPLACE "[ \n]" "" map "${map}")
# Keys are listed as text ("10" before "2"), so each is looked for on its own.
if(NOT map MATCHES "\"1\":true" OR NOT map MATCHES "\"2\":true" OR NOT map MATCHES "\"3\":false")
  message(FATAL_ERROR "the stored progress map is not {1, 2 open, 3 closed}: ${map}")
endif()
