include_guard(GLOBAL)

# z80_machine_tests(<Game> [sources...]): the game's home-made test program <Game>TestProgram.asm,
# assembled at build time and embedded in the tests and arcade-run; and the GoogleTest binary <Game>Tests
# (from <Game>MachineTests.cpp and the other sources given). The arcade-run check of each game, which
# looks at known pixels of a frame the runner writes, is in Tools/arcade-run/Tests.
function(z80_machine_tests game)
  set(program ${game}TestProgram)
  corva_assemble_z80(NAME ${program} SOURCE ${program}.asm)
  corva_add_runner_rom(SYMBOL ${program} FILE ${${program}_FILE} DEPENDS ${program})

  corva_add_gtest(NAME ${game}Tests SOURCES ${game}MachineTests.cpp ${ARGN} LIBS CorvaEmulationTestSupport CorvaEmulation)
  corva_embed_file(TARGET ${game}Tests SYMBOL ${program} FILE ${${program}_FILE} DEPENDS ${program})
endfunction()
