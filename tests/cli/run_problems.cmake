# The exit status of a headless run and of a check: a content problem met during the run fails
# it, a command line that cannot work is refused with a message, and a message is never cut at a
# NUL byte in a name.
set(C ${WORK}/problems_content)
file(REMOVE_RECURSE ${C})
file(WRITE ${C}/build.json [[{"scenes": ["scenes/Calm.json", "scenes/Broken.json", "scenes/Animated.json"]}]])
file(WRITE ${C}/scenes/Calm.json [[{"objects": [{"id": "calm"}]}]])
file(WRITE ${C}/scenes/Broken.json [[{"objects": [{"id": "a\u0000b", "components": [{"type": "Wobbler"}]}]}]])
file(WRITE ${C}/scenes/Animated.json [[{"objects": [{"id": "anim", "components": [{"type": "Animator", "controller": "Bad"}]}]}]])
file(WRITE ${C}/animators/Bad.json "{ not json")
file(WRITE ${WORK}/problems_idle.txt "frames 2\n")
file(WRITE ${WORK}/problems_load.txt "load 1\nframes 2\n")

function(expect_run rc_wanted what pattern)
  execute_process(COMMAND ${TILEFALL} run ${ARGN} --content ${C}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${rc_wanted} OR NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: wanted exit ${rc_wanted} and '${pattern}', got ${rc}: ${err}")
  endif()
endfunction()

expect_run(0 "a clean run" "^$" 0 --script ${WORK}/problems_idle.txt)
expect_run(1 "a broken scene loaded by the script" "content problem" 0 --script ${WORK}/problems_load.txt)
expect_run(1 "a broken controller" "content problem" 2 --script ${WORK}/problems_idle.txt)
expect_run(1 "a build index past int" "no scene 2147483648 in the build" 2147483648 --script ${WORK}/problems_idle.txt)
expect_run(2 "a step that is 0 as a float" "--dt '1e-50'" 0 --script ${WORK}/problems_idle.txt --dt 1e-50)

execute_process(COMMAND ${TILEFALL} check ${C} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT out MATCHES "scenes/Broken.json: a\\\\u0000b: components\\[0\\]: unknown component type 'Wobbler'")
  message(FATAL_ERROR "check should name the object, the field and the reason (${rc}): ${out}")
endif()
