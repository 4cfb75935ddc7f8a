# m6809_bitmap_test_rom(<Game>): the game's home-made test program as the library <Game>TestRom
# (from <Game>TestRom.cpp, shared by the tests and the writer), the writer <game>-test-rom
# (from <Game>TestRomWriter.cpp), and the two images it writes handed to arcade-run as
# <Game>TestBaseRom and <Game>TestBankRom.
function(m6809_bitmap_test_rom game)
  string(TOLOWER ${game} tool)
  add_library(${game}TestRom STATIC ${game}TestRom.cpp)
  target_include_directories(${game}TestRom PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${game}TestRom PUBLIC M6809BitmapTestSupport)

  add_executable(${tool}-test-rom ${game}TestRomWriter.cpp)
  target_link_libraries(${tool}-test-rom PRIVATE ${game}TestRom)
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${game}TestBase.bin)
  set(bank ${CMAKE_CURRENT_BINARY_DIR}/${game}TestBank.bin)
  add_custom_command(OUTPUT ${base} ${bank}
    COMMAND ${tool}-test-rom ${base} ${bank}
    DEPENDS ${tool}-test-rom
    COMMENT "Writing the ${game} test ROM images"
    VERBATIM)
  add_custom_target(${game}TestRomImages DEPENDS ${base} ${bank})
  corva_add_runner_rom(SYMBOL ${game}TestBaseRom FILE ${base} DEPENDS ${game}TestRomImages)
  corva_add_runner_rom(SYMBOL ${game}TestBankRom FILE ${bank} DEPENDS ${game}TestRomImages)
endfunction()
