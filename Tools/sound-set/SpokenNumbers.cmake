# corva_add_spoken_numbers(TARGET name FIRST a LAST b OUTPUT folder)
# A target that makes "<folder>/<n>.wav" for every number n from a to b: the number spoken by
# espeak-ng in its English voice at 260 words a minute (22,050 Hz mono 16-bit WAV). One command
# makes the whole set, so configuring does not grow with the range.
find_program(CORVA_ESPEAK_NG espeak-ng)
# Cached: the function is called from other folders, where this one's variables are not seen.
set(CORVA_SPOKEN_NUMBERS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/make-spoken-numbers.sh CACHE INTERNAL "")

function(corva_add_spoken_numbers)
  cmake_parse_arguments(S "" "TARGET;FIRST;LAST;OUTPUT" "" ${ARGN})
  if(NOT CORVA_ESPEAK_NG)
    message(FATAL_ERROR "espeak-ng (package espeak-ng) is needed to make the spoken numbers of ${S_TARGET}")
  endif()
  if(NOT S_FIRST MATCHES "^[0-9]+$" OR NOT S_LAST MATCHES "^[0-9]+$" OR S_FIRST GREATER S_LAST)
    message(FATAL_ERROR "corva_add_spoken_numbers(${S_TARGET}): FIRST and LAST must be whole numbers, FIRST "
      "not above LAST; got '${S_FIRST}' and '${S_LAST}'")
  endif()
  set(files)
  foreach(n RANGE ${S_FIRST} ${S_LAST})
    list(APPEND files ${S_OUTPUT}/${n}.wav)
  endforeach()
  add_custom_command(OUTPUT ${files}
    COMMAND sh ${CORVA_SPOKEN_NUMBERS_SCRIPT} ${CORVA_ESPEAK_NG} ${S_FIRST} ${S_LAST} ${S_OUTPUT}
    DEPENDS ${CORVA_SPOKEN_NUMBERS_SCRIPT}
    COMMENT "Speaking the numbers ${S_FIRST} to ${S_LAST} into ${S_OUTPUT}"
    VERBATIM)
  add_custom_target(${S_TARGET} DEPENDS ${files})
endfunction()
