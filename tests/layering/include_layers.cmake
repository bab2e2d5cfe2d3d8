# The layers of the code base, checked from the sources: engine/ includes neither game/ nor
# platform/, platform/ does not include game/, and platform/ links the engine only (app/ joins
# the front end and the game). Run with -DROOT=<source tree>; lists every offence and fails.
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "include_layers.cmake: pass -DROOT=<source tree>")
endif()

set(offences "")

# folder -> the top folders its sources may not include
set(forbidden_engine game platform)
set(forbidden_platform game)

foreach(layer engine platform)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.hpp" "${ROOT}/${layer}/*.cpp"
       "${ROOT}/${layer}/*.cc" "${ROOT}/${layer}/*.inl")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    foreach(line ${includes})
      foreach(top ${forbidden_${layer}})
        if(line MATCHES "#[ \t]*include[ \t]*[<\"](\\./)?${top}/")
          string(STRIP "${line}" line)
          string(APPEND offences "  ${shown}: ${line} (${layer}/ may not include ${top}/)\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

# The front end's library links the engine, never the game.
if(EXISTS "${ROOT}/platform/CMakeLists.txt")
  file(STRINGS "${ROOT}/platform/CMakeLists.txt" links REGEX "tilefall_(game|all)")
  foreach(line ${links})
    if(NOT line MATCHES "^[ \t]*#")
      string(STRIP "${line}" line)
      string(APPEND offences "  platform/CMakeLists.txt: ${line} (platform/ links the engine only)\n")
    endif()
  endforeach()
endif()

if(offences)
  message(FATAL_ERROR "layering broken:\n${offences}")
endif()
message(STATUS "layering holds under ${ROOT}")
