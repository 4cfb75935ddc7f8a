include_guard(GLOBAL)

# z80_machine_tests(<Game> [sources...]): the game's home-made test program <Game>TestProgram.asm,
# assembled at build time and embedded in the tests and arcade-run; the GoogleTest binary <Game>Tests
# (from <Game>MachineTests.cpp and the other sources given); and <Game>ArcadeRun, in which arcade-run
# drives the machine through its entry points on the test program, headless, and writes frames.
function(z80_machine_tests game)
  set(program ${game}TestProgram)
  corva_assemble_z80(NAME ${program} SOURCE ${program}.asm)
  corva_add_runner_rom(SYMBOL ${program} FILE ${${program}_FILE} DEPENDS ${program})

  corva_add_gtest(NAME ${game}Tests SOURCES ${game}MachineTests.cpp ${ARGN} LIBS CorvaEmulationTestSupport CorvaEmulation)
  corva_embed_file(TARGET ${game}Tests SYMBOL ${program} FILE ${${program}_FILE} DEPENDS ${program})

  add_test(NAME ${game}ArcadeRun COMMAND arcade-run ${game} --frames 3 --png ${CMAKE_CURRENT_BINARY_DIR}/arcade-run-frames)
  set_tests_properties(${game}ArcadeRun PROPERTIES ENVIRONMENT "EGL_PLATFORM=surfaceless;LC_ALL=C.UTF-8")
endfunction()
