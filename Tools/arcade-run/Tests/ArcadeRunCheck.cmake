cmake_minimum_required(VERSION 3.25)
# Runs arcade-run (RUNNER with RUN_ARGS, ';'-separated through '|') and then frame-pixel-check (CHECKER with
# CHECK_ARGS, the same way) on a frame it wrote: the check fails when either fails.
string(REPLACE "|" ";" run_args "${RUN_ARGS}")
string(REPLACE "|" ";" check_args "${CHECK_ARGS}")
file(REMOVE_RECURSE ${OUTDIR})
execute_process(COMMAND ${RUNNER} ${run_args} RESULT_VARIABLE run_result)
if(NOT run_result EQUAL 0)
  message(FATAL_ERROR "arcade-run ${run_args} failed (${run_result})")
endif()
execute_process(COMMAND ${CHECKER} ${check_args} RESULT_VARIABLE check_result)
if(NOT check_result EQUAL 0)
  message(FATAL_ERROR "the frame does not show what the test program draws")
endif()
