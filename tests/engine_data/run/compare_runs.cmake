# Runs `tilefall run` twice and fails unless both succeed and print the same bytes.
foreach(n 1 2)
  execute_process(
    COMMAND ${TILEFALL} run ${SCENE} --content ${CONTENT} --script ${SCRIPT} --state
    OUTPUT_VARIABLE out${n} ERROR_VARIABLE err${n} RESULT_VARIABLE rc${n})
  if(NOT rc${n} EQUAL 0)
    message(FATAL_ERROR "run ${n} failed (${rc${n}}):\n${err${n}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2)
  message(FATAL_ERROR "two runs printed different output:\n--- first\n${out1}\n--- second\n${out2}")
endif()
string(FIND "${out1}" "\"objects\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the run printed no state:\n${out1}")
endif()
