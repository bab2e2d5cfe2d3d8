# The menu's hidden unlock, used on a second visit to the menu, opens every level.
execute_process(COMMAND ${TILEFALL} run 0 --script ${SCRIPT} --state --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCH "\"completedLevels\": {[^}]*}" map "${out}")
string(REGEX REPLACE "[ \n]" "" map "${map}")
# Every level open, whatever their number: no entry is false.
if(NOT rc EQUAL 0 OR NOT map MATCHES "^\"completedLevels\":{(\"[0-9]+\":true,)*\"[0-9]+\":true}$")
  message(FATAL_ERROR "the second menu's unlock did not open every level (${rc}): ${map} ${err}")
endif()
