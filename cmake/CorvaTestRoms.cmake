# Home-made test ROMs: assembled at build time from sources in a Tests/ folder, and built into the
# executables that run them (tests, arcade-run).

find_program(CORVA_Z80ASM z80asm)
set(CORVA_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

# corva_assemble_z80(NAME name SOURCE file.asm [DEPENDS included files...])
# Assembles with Debian's z80asm into ${CMAKE_CURRENT_BINARY_DIR}/name.bin; creates the target `name`
# and sets `name_FILE` in the caller's scope to the binary's path.
function(corva_assemble_z80)
  cmake_parse_arguments(Z "" "NAME;SOURCE" "DEPENDS" ${ARGN})
  if(NOT CORVA_Z80ASM)
    message(FATAL_ERROR "z80asm (package z80asm) is needed to build ${Z_NAME}")
  endif()
  get_filename_component(source ${Z_SOURCE} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${Z_NAME}.bin)
  get_filename_component(sourceDir ${source} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CORVA_Z80ASM} -I${sourceDir} -o ${out} ${source}
    DEPENDS ${source} ${Z_DEPENDS}
    COMMENT "Assembling test ROM ${Z_NAME}"
    VERBATIM)
  add_custom_target(${Z_NAME} DEPENDS ${out})
  set(${Z_NAME}_FILE ${out} PARENT_SCOPE)
endfunction()

find_program(CORVA_M68K_AS m68k-linux-gnu-as)
find_program(CORVA_M68K_LD m68k-linux-gnu-ld)

# corva_assemble_m68k(NAME name SOURCE file.s CPU 68000|68010 [DEPENDS included files...])
# Assembles with Debian's m68k-linux-gnu-as and links at address 0 into the flat image
# ${CMAKE_CURRENT_BINARY_DIR}/name.bin; creates the target `name` and sets `name_FILE` in the caller's scope.
function(corva_assemble_m68k)
  cmake_parse_arguments(M "" "NAME;SOURCE;CPU" "DEPENDS" ${ARGN})
  if(NOT CORVA_M68K_AS OR NOT CORVA_M68K_LD)
    message(FATAL_ERROR "m68k-linux-gnu-as and -ld (package binutils-m68k-linux-gnu) are needed to build ${M_NAME}")
  endif()
  if(NOT M_CPU)
    set(M_CPU 68000)
  endif()
  get_filename_component(source ${M_SOURCE} ABSOLUTE)
  get_filename_component(sourceDir ${source} DIRECTORY)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}.o)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${M_NAME}.bin)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CORVA_M68K_AS} -m${M_CPU} -I${sourceDir} -o ${object} ${source}
    COMMAND ${CORVA_M68K_LD} -Ttext=0 -e 0 --oformat binary -o ${out} ${object}
    DEPENDS ${source} ${M_DEPENDS}
    COMMENT "Assembling test ROM ${M_NAME}"
    VERBATIM)
  add_custom_target(${M_NAME} DEPENDS ${out})
  set(${M_NAME}_FILE ${out} PARENT_SCOPE)
endfunction()

# corva_embed_file(TARGET target SYMBOL symbol FILE path [DEPENDS producer-target])
# Builds `path` into `target` as extern "C" const unsigned char symbol[] and const size_t symbol_size
# (declare them with CORVA_EMBEDDED_FILE(symbol) from Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h).
# The target must be defined in the current directory.
function(corva_embed_file)
  cmake_parse_arguments(E "" "TARGET;SYMBOL;FILE" "DEPENDS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/Embedded/${E_SYMBOL}.c)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${E_FILE} -DOUTPUT=${out} -DSYMBOL=${E_SYMBOL} -P ${CORVA_EMBED_SCRIPT}
    DEPENDS ${E_FILE} ${CORVA_EMBED_SCRIPT} ${E_DEPENDS}
    COMMENT "Embedding ${E_SYMBOL}"
    VERBATIM)
  target_sources(${E_TARGET} PRIVATE ${out})
  if(E_DEPENDS)
    add_dependencies(${E_TARGET} ${E_DEPENDS})
  endif()
endfunction()

# corva_add_runner_rom(SYMBOL symbol FILE path DEPENDS producer-target)
# Asks for `path` to be built into arcade-run (whose folder is configured after the machines').
function(corva_add_runner_rom)
  cmake_parse_arguments(R "" "SYMBOL;FILE" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY CORVA_RUNNER_ROMS "${R_SYMBOL}|${R_FILE}|${R_DEPENDS}")
endfunction()

# Embeds every file asked for with corva_add_runner_rom into `target`.
function(corva_link_embedded_files target)
  get_property(roms GLOBAL PROPERTY CORVA_RUNNER_ROMS)
  foreach(rom IN LISTS roms)
    string(REPLACE "|" ";" parts "${rom}")
    list(GET parts 0 symbol)
    list(GET parts 1 file)
    list(LENGTH parts count)
    set(producer)
    if(count GREATER 2)
      list(GET parts 2 producer)
    endif()
    corva_embed_file(TARGET ${target} SYMBOL ${symbol} FILE ${file} DEPENDS ${producer})
  endforeach()
endfunction()
