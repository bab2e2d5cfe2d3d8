# A run a level designer debugs: `state` prints the world in the middle of the script (the
# shared undo points among the assets), and --frames-in-log puts the frame on each log line.
execute_process(COMMAND ${TILEFALL} run Level1 --script ${SCRIPT} --state --frames-in-log --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run failed (${rc}): ${err}")
endif()
# 60 + 3 + 27 frames before `state`; the tap presses in frame 91 and lifts (clicks) in 92.
string(FIND "${out}" "\"frame\": 90," mid)
string(FIND "${out}" "\n[frame 92] Player has 0 undo points left.\n" undo)
string(FIND "${out}" "\"frame\": 122," final)
if(mid EQUAL -1 OR undo EQUAL -1 OR final EQUAL -1 OR NOT mid LESS undo OR NOT undo LESS final)
  message(FATAL_ERROR "expected the state of frame 90, then the stamped undo line of frame 92, then the final state (${mid} ${undo} ${final}):\n${out}")
endif()
if(NOT out MATCHES "^\\[frame [0-9]+\\] ")
  message(FATAL_ERROR "the first log line has no frame stamp:\n${out}")
endif()
set(points "\"name\": \"UndoPoints\",[ \n]*\"type\": \"UndoMoveData\",[ \n]*\"fields\": {[ \n]*\"UndoPoints\": ")
string(SUBSTRING "${out}" ${mid} -1 fromMid)
string(SUBSTRING "${out}" ${final} -1 fromFinal)
if(NOT fromMid MATCHES "${points}1" OR NOT fromFinal MATCHES "${points}0")
  message(FATAL_ERROR "the undo points should read 1 in the middle and 0 at the end:\n${out}")
endif()
# Without the option the log lines are as the game writes them.
execute_process(COMMAND ${TILEFALL} run Level1 --script ${SCRIPT} --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE plain ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR plain MATCHES "\\[frame " OR NOT plain MATCHES "\nPlayer has 0 undo points left.\n")
  message(FATAL_ERROR "a run without --frames-in-log should log plain lines (${rc}):\n${plain}${err}")
endif()
# A held finger scripted step by step walks on as a held thumb does.
execute_process(COMMAND ${TILEFALL} run Level1 --script ${HELD} --state --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"id\": \"player\",[ \n]*\"name\": \"Player\",[ \n]*\"parent\": \"tile_2_0\"")
  message(FATAL_ERROR "press, rest, drag and lift should walk the player to tile_2_0 (${rc}): ${err}")
endif()
