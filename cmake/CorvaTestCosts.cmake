# The slowest tests and the seconds each took on two cores. CTest starts the tests of the highest
# cost first; in a fresh build folder it has no times of its own yet and would start them in the
# order they were added, where the application's end-to-end runs come last, so that one core works
# through the longest of them alone at the end. After a run CTest's own times take over. A name
# here that no test has stops the configure (corva_check_test_costs), so the table follows renames.
set(CORVA_TEST_COSTS
  RoomGamesEndToEndTests 192
  FrontEndEndToEndTests 129
  DunveloSessionEndToEndTests 72
  FreeWalkGamesEndToEndTests 74
  GameScenesEndToEndTests 67
  CabinetControlsEndToEndTests 66
  SkyraxSessionEndToEndTests 64
  ArcadeSessionTests 62
  KovixSessionEndToEndTests 60
  ArcadeSessionEndToEndGLES20Tests 57
  WindowFitEndToEndTests 54
  QuendalSessionEndToEndTests 53
  ArcadeSessionEndToEndTests 53
  MorbrelSessionEndToEndTests 49
  MorbrelSessionEndToEndGLES20Tests 47
  ArcadeScoresEndToEndTests 45
  RoomViewsEndToEndTests 44
  PlenzoSessionEndToEndTests 44
  SaldrinSessionEndToEndTests 43
  MenuEndToEndTests 42
  TrovelSessionEndToEndTests 39
  BrixomSessionEndToEndTests 38
  VelgardSessionEndToEndTests 35
  ManagedApiEndToEndTests 34
  HoopGameEndToEndTests 34
  DocumentedCommandsTests 33
  SpriteKitControlsTests 26
  CabinetControlsEndToEndGLES20Tests 25
  CabinetScreensTests 25
  Z80ExerciserTests 25
  TableHockeyEndToEndTests 22
  UnlockEndToEndTests 21
  TweenEndToEndTests 18)

# corva_set_test_cost(test): the test's COST from the table, when it is there.
function(corva_set_test_cost test)
  list(FIND CORVA_TEST_COSTS ${test} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET CORVA_TEST_COSTS ${at} cost)
    set_property(TEST ${test} PROPERTY COST ${cost})
    set_property(GLOBAL APPEND PROPERTY CORVA_COSTED_TESTS ${test})
  endif()
endfunction()

# Run once after every folder is added: every test the table names was added.
function(corva_check_test_costs)
  get_property(costed GLOBAL PROPERTY CORVA_COSTED_TESTS)
  set(names ${CORVA_TEST_COSTS})
  list(FILTER names EXCLUDE REGEX "^[0-9]+$")
  foreach(name IN LISTS names)
    if(NOT name IN_LIST costed)
      message(FATAL_ERROR "cmake/CorvaTestCosts.cmake gives a cost to ${name}, but no test has that name")
    endif()
  endforeach()
endfunction()
