# The layering check itself: on a tree that breaks the layers it fails and names each offence,
# and nothing else (an include named in a comment or a string is no offence).
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/broken_tree -P ${CMAKE_CURRENT_LIST_DIR}/include_layers.cmake
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree that breaks the layers:\n${out}${err}")
endif()
foreach(expected
    "engine/core/knows_the_game.h: #include \"game/tiles/single_tile.h\" (engine/ may not include game/)"
    "platform/render/draws_the_game.h: #  include <game/actors/player.h> (platform/ may not include game/)"
    "platform/CMakeLists.txt: target_link_libraries(tilefall_platform PUBLIC tilefall_all) (platform/ links the engine only)")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected the offence\n  ${expected}\nin:\n${err}")
  endif()
endforeach()
if(err MATCHES "fine.h")
  message(FATAL_ERROR "an include in a comment or a string was taken for one:\n${err}")
endif()
