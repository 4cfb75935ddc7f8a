cmake_minimum_required(VERSION 3.25)
# The CTest entry of a fuzz target built without libFuzzer (corva_add_fuzz_target): lets every seed
# generator write its seeds into a fresh folder below the test's scratch folder, then replays those, the
# seed folders of the source tree and the hostile inputs through the target once. Lists are '|'-separated.
# -DREPLAY=program -DSEED_FOLDERS=... -DSEED_GENERATORS=... -DARGS=...
string(REPLACE "|" ";" folders "${SEED_FOLDERS}")
string(REPLACE "|" ";" generators "${SEED_GENERATORS}")
string(REPLACE "|" ";" args "${ARGS}")

set(inputs ${folders})
if(generators)
  if(NOT DEFINED ENV{CORVA_TEST_SCRATCH})
    message(FATAL_ERROR "CORVA_TEST_SCRATCH is not set: no folder to write the seeds of ${REPLAY} into")
  endif()
  set(generated $ENV{CORVA_TEST_SCRATCH}/GeneratedSeeds)
  file(REMOVE_RECURSE ${generated})
  file(MAKE_DIRECTORY ${generated})
  foreach(generator IN LISTS generators)
    execute_process(COMMAND ${generator} ${generated} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Seed generator ${generator} failed (${result}) writing into ${generated}")
    endif()
  endforeach()
  list(APPEND inputs ${generated})
endif()

# A seed folder that is empty would leave only the hostile inputs, and the test would pass without
# replaying a single seed.
foreach(folder IN LISTS inputs)
  file(GLOB seeds LIST_DIRECTORIES false ${folder}/*)
  if(NOT seeds)
    message(FATAL_ERROR "Seed folder ${folder} of ${REPLAY} holds no seed")
  endif()
endforeach()

execute_process(COMMAND ${REPLAY} --hostile ${inputs} ${args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${REPLAY} failed (${result}) replaying its seeds and hostile inputs")
endif()
