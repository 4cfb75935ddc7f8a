# Fuzz targets. With CORVA_FUZZ (clang, Tools/fuzz/run-fuzzers) each is a libFuzzer program; in every
# other build it is the same code with our replay driver as its main (Tools/fuzz/FuzzReplay.cpp), and
# CTest replays its seeds and a few hostile inputs through it, so that a target that stops compiling,
# or crashes on what it was seeded with, fails the build or the tests.

option(CORVA_FUZZ "Build the fuzz targets as libFuzzer programs (needs clang)" OFF)

if(NOT CORVA_FUZZ)
  add_library(CorvaFuzzReplay OBJECT ${CMAKE_CURRENT_LIST_DIR}/../Tools/fuzz/FuzzReplay.cpp)
endif()

# corva_add_fuzz_target(NAME target SOURCES ... LIBS ... [LINK_OPTIONS ...] [SEEDS folder-or-generator ...]
#                       [ARGS ...])
# SEEDS are folders of seed files (relative to the current source folder) or seed generator targets
# (corva_add_fuzz_seed_generator), which write their seeds into a folder given as their argument. ARGS go
# to the replay after the inputs. The test has the target's name.
function(corva_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;LINK_OPTIONS;SEEDS;ARGS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  if(CORVA_FUZZ)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer ${F_LINK_OPTIONS})
    return()
  endif()
  target_link_libraries(${F_NAME} PRIVATE CorvaFuzzReplay)
  if(F_LINK_OPTIONS)
    target_link_options(${F_NAME} PRIVATE ${F_LINK_OPTIONS})
  endif()
  set_property(TARGET ${F_NAME} PROPERTY CORVA_FUZZ_SEED_FOLDERS "")
  set_property(TARGET ${F_NAME} PROPERTY CORVA_FUZZ_SEED_GENERATORS "")
  corva_add_fuzz_seeds(TARGET ${F_NAME} SEEDS ${F_SEEDS})
  string(REPLACE ";" "|" args "${F_ARGS}")
  add_test(NAME ${F_NAME} COMMAND ${CMAKE_COMMAND}
    -DREPLAY=$<TARGET_FILE:${F_NAME}>
    "-DSEED_FOLDERS=$<JOIN:$<TARGET_PROPERTY:${F_NAME},CORVA_FUZZ_SEED_FOLDERS>,|>"
    "-DSEED_GENERATORS=$<JOIN:$<GENEX_EVAL:$<TARGET_PROPERTY:${F_NAME},CORVA_FUZZ_SEED_GENERATORS>>,|>"
    "-DARGS=${args}"
    -P ${PROJECT_SOURCE_DIR}/Tools/fuzz/ReplayFuzzTarget.cmake)
  corva_set_test_environment(${F_NAME})
  set_property(TEST ${F_NAME} PROPERTY LABELS fuzz)
endfunction()

# corva_add_fuzz_seed_generator(NAME target SOURCES ... LIBS ...)
# A program that writes seed files into the folder given as its argument. Built in every build, so that
# the replay tests can run it and run-fuzzers finds it beside the libFuzzer programs.
function(corva_add_fuzz_seed_generator)
  cmake_parse_arguments(G "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${G_NAME} ${G_SOURCES})
  target_link_libraries(${G_NAME} PRIVATE ${G_LIBS})
endfunction()

# corva_add_fuzz_seeds(TARGET fuzz-target SEEDS folder-or-generator ...)
# More seeds for a fuzz target, also from another folder: the serialized-file fuzzer reads the classes
# of every folder that registers its own seeds with it.
function(corva_add_fuzz_seeds)
  cmake_parse_arguments(S "" "TARGET" "SEEDS" ${ARGN})
  if(CORVA_FUZZ)
    return()
  endif()
  foreach(seed IN LISTS S_SEEDS)
    if(TARGET ${seed})
      set_property(TARGET ${S_TARGET} APPEND PROPERTY CORVA_FUZZ_SEED_GENERATORS "$<TARGET_FILE:${seed}>")
    else()
      get_filename_component(folder ${seed} ABSOLUTE)
      if(NOT IS_DIRECTORY ${folder})
        message(FATAL_ERROR "Seeds of fuzz target ${S_TARGET}: ${seed} is neither a seed generator target nor a folder")
      endif()
      set_property(TARGET ${S_TARGET} APPEND PROPERTY CORVA_FUZZ_SEED_FOLDERS ${folder})
    endif()
  endforeach()
endfunction()
