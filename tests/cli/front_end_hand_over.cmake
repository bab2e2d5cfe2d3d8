# The headless tilefall: a run maps no library of the desktop front end (window, GL, sound,
# pictures, HTTP), and play and shot become the desktop program beside the executable, found
# beside the file itself (a link to it elsewhere works) and named in a message when missing.
file(WRITE ${WORK}/hand_over_idle.txt "frames 1\n")

# What the dynamic loader maps for a run, from its own account.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files
                        ${TILEFALL} run 1 --script ${WORK}/hand_over_idle.txt --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE loaded)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run failed (${rc}): ${loaded}")
endif()
if(NOT loaded MATCHES "file=libc\\.so")
  message(FATAL_ERROR "the loader gave no account of the files it mapped (LD_DEBUG): ${loaded}")
endif()
string(REGEX MATCHALL "file=lib(SDL2|GL|EGL|epoxy|gbm|asound|pulse|X11|wayland|png|freetype|curl|crypto)[^ ]*" front_end "${loaded}")
if(front_end)
  message(FATAL_ERROR "a headless run maps the front end's libraries: ${front_end}")
endif()

function(expect_shot rc_wanted what program pattern)
  execute_process(COMMAND ${program} shot ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "${rc_wanted}" OR NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: wanted exit ${rc_wanted} and '${pattern}', got ${rc}: ${out}${err}")
  endif()
endfunction()

# The desktop program's own answers come back: its usage and exit code for a shot without --out,
# and a picture written.
expect_shot(2 "a shot without --out" ${TILEFALL} "usage: tilefall shot SCENE" 1)
set(picture ${WORK}/hand_over.png)
file(REMOVE ${picture})
execute_process(COMMAND ${TILEFALL} shot 1 --out ${picture} --size 54x96 --content ${CONTENT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 1 AND err MATCHES "cannot draw offscreen")
  message(STATUS "no offscreen GL here, no picture: ${err}")
elseif(NOT rc EQUAL 0 OR NOT EXISTS ${picture})
  message(FATAL_ERROR "shot through the headless program wrote no picture (${rc}): ${err}")
endif()

# Started through a link elsewhere, it still finds the desktop program beside the real file.
set(away ${WORK}/hand_over_away)
file(REMOVE_RECURSE ${away})
file(MAKE_DIRECTORY ${away})
file(CREATE_LINK ${TILEFALL} ${away}/linked SYMBOLIC)
expect_shot(2 "a shot through a symbolic link" ${away}/linked "usage: tilefall shot SCENE" 1)
# A copy on its own says which program it could not start.
file(COPY_FILE ${TILEFALL} ${away}/alone)
expect_shot(1 "a shot with no desktop program beside it" ${away}/alone
            "cannot start the desktop program .*hand_over_away/tilefall-desktop: No such file" 1)
file(REMOVE_RECURSE ${away})
