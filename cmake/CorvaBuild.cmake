# Build helpers shared by every folder of the project.

find_program(CORVA_CCACHE ccache)
if(CORVA_CCACHE)
  # CI builds in a fresh clone elsewhere: hash relative paths so the cache hits.
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CORVA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CORVA_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# Executables export their symbols so that managed code finds the flat entry points by name.
set(CORVA_EXPORT_LINK_OPTIONS -Wl,--export-dynamic)

# Folder where tests may create files; each test gets its own XDG folders below it.
set(CORVA_TEST_SCRATCH ${CMAKE_BINARY_DIR}/TestScratch)

macro(corva_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()

# Adds every listed topic folder that exists; lets subsystems grow folder by folder.
function(corva_add_topics)
  foreach(topic IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${topic}/CMakeLists.txt)
      add_subdirectory(${topic})
    endif()
  endforeach()
endfunction()

# The environment every test runs in: headless graphics and audio, Mono crash handling
# that cannot turn an abort into a pass, a fixed locale, and private XDG folders.
function(corva_set_test_environment test)
  set(scratch ${CORVA_TEST_SCRATCH}/${test})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    EGL_PLATFORM=surfaceless
    SDL_VIDEODRIVER=offscreen
    SDL_AUDIODRIVER=dummy
    MONO_DEBUG=no-gdb-backtrace
    MONO_CRASH_NOFILE=1
    LC_ALL=C.UTF-8
    HOME=${scratch}/home
    XDG_DATA_HOME=${scratch}/data
    XDG_CACHE_HOME=${scratch}/cache
    XDG_CONFIG_HOME=${scratch}/config
    CORVA_TEST_SCRATCH=${scratch}
    CORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    CORVA_TESTDATA_DIR=${CMAKE_SOURCE_DIR}/../shared/testdata)
  corva_set_test_cost(${test})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/CorvaBuildSpeed.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CorvaTestCosts.cmake)

# corva_add_gtest(NAME name SOURCES ... LIBS ... [LABELS ...] [TIMEOUT seconds])
# One GoogleTest binary registered as one CTest entry.
function(corva_add_gtest)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # CorvaCore carries the global allocation operators, which every executable must have.
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} CorvaCore GTest::gtest GTest::gtest_main Threads::Threads)
  target_link_options(${T_NAME} PRIVATE ${CORVA_EXPORT_LINK_OPTIONS})
  corva_test_code(${T_NAME})
  set_property(GLOBAL APPEND PROPERTY CORVA_GTEST_TARGETS ${T_NAME})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  corva_set_test_environment(${T_NAME})
  if(T_LABELS)
    set_property(TEST ${T_NAME} PROPERTY LABELS ${T_LABELS})
  endif()
  if(T_TIMEOUT)
    set_property(TEST ${T_NAME} PROPERTY TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()

# corva_add_gl_gtests(NAME base SOURCES ... LIBS ... [DEVICES 20 30] [ES30_NAME name] [LABELS ...]
#                     [TIMEOUT seconds])
# One GL test program for each GL ES device (both unless DEVICES names one): ${base}GLES20Tests and
# ${base}GLES30Tests (or ES30_NAME). Each links its device's library and test device beside the GL
# context, call recorder, device fixture and scene helpers, is compiled with CORVA_TEST_GLES_API set
# to the device's major version and runs with Mesa giving that version, so that a test reads back
# what that version's context really drew.
# Test program TEST run again as test NAME on the device capped at ES 2.0, in the tests' environment:
# ARGS are its arguments, FILTER its GTEST_FILTER, TIMEOUT its time-out (CTest's default when none).
function(corva_add_gles20_run)
  cmake_parse_arguments(R "" "NAME;TEST;TIMEOUT;FILTER" "ARGS" ${ARGN})
  add_test(NAME ${R_NAME} COMMAND ${R_TEST} ${R_ARGS})
  corva_set_test_environment(${R_NAME})
  set_property(TEST ${R_NAME} APPEND PROPERTY ENVIRONMENT MESA_GLES_VERSION_OVERRIDE=2.0)
  if(R_FILTER)
    set_property(TEST ${R_NAME} APPEND PROPERTY ENVIRONMENT GTEST_FILTER=${R_FILTER})
  endif()
  if(R_TIMEOUT)
    set_property(TEST ${R_NAME} PROPERTY TIMEOUT ${R_TIMEOUT})
  endif()
endfunction()

function(corva_add_gl_gtests)
  cmake_parse_arguments(G "" "NAME;ES30_NAME;TIMEOUT" "SOURCES;LIBS;LABELS;DEVICES" ${ARGN})
  if(NOT G_DEVICES)
    set(G_DEVICES 20 30)
  endif()
  set(gfx ${PROJECT_SOURCE_DIR}/Runtime/GfxDevice)
  set(shared ${gfx}/GLES/Tests/GLCallRecorder.cpp ${gfx}/GLES/Tests/GLTestContext.cpp
    ${gfx}/Tests/GfxDeviceGLTest.cpp ${gfx}/Tests/GfxDeviceSceneSupport.cpp)
  foreach(api IN LISTS G_DEVICES)
    set(name ${G_NAME}GLES${api}Tests)
    if(api STREQUAL "20")
      set(device ${gfx}/GLES20/Tests/HeadlessBackBufferGLES20.cpp ${gfx}/GLES20/Tests/GfxDeviceForTestGLES20.cpp)
    elseif(api STREQUAL "30")
      set(device ${gfx}/GLES30/Tests/GfxDeviceForTestGLES30.cpp)
      if(G_ES30_NAME)
        set(name ${G_ES30_NAME})
      endif()
    else()
      message(FATAL_ERROR "corva_add_gl_gtests(${G_NAME}): DEVICES takes 20 and 30, not '${api}'")
    endif()
    string(SUBSTRING ${api} 0 1 major)
    # An option left empty reaches corva_add_gtest as a bare keyword, which it reads as not given.
    corva_add_gtest(NAME ${name} LIBS ${G_LIBS} CorvaGfxDeviceGLES${api} CorvaGLTestSupport TIMEOUT ${G_TIMEOUT}
      LABELS ${G_LABELS} SOURCES ${G_SOURCES} ${shared} ${device})
    target_compile_definitions(${name} PRIVATE CORVA_TEST_GLES_API=${major})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT MESA_GLES_VERSION_OVERRIDE=${major}.0)
  endforeach()
endfunction()

find_program(CORVA_MCS mcs)

# corva_add_csharp_assembly(NAME target OUTPUT file.dll|file.exe SOURCES ... [REFERENCES ...] [DEPENDS ...]
#                           [FLAGS ...])
# Compiles a managed assembly with mcs. REFERENCES are assembly paths or names (System.Core).
# The target's property CORVA_ASSEMBLY_PATH holds the built file.
function(corva_add_csharp_assembly)
  cmake_parse_arguments(A "" "NAME;OUTPUT" "SOURCES;REFERENCES;DEPENDS;FLAGS" ${ARGN})
  if(NOT CORVA_MCS)
    message(FATAL_ERROR "mcs (package mono-mcs) is needed to build ${A_NAME}")
  endif()
  get_filename_component(ext ${A_OUTPUT} EXT)
  if(ext STREQUAL ".exe")
    set(kind exe)
  else()
    set(kind library)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${A_OUTPUT})
  set(sources)
  foreach(src IN LISTS A_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    list(APPEND sources ${abs})
  endforeach()
  set(refs)
  # A referenced assembly given by its path is rebuilt before this one: compiling against a stale
  # copy would hide a member the new one no longer has.
  set(ref_files)
  foreach(ref IN LISTS A_REFERENCES)
    list(APPEND refs -r:${ref})
    if(ref MATCHES "/")
      list(APPEND ref_files ${ref})
    endif()
  endforeach()
  get_filename_component(outdir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${CORVA_MCS} -nologo -warnaserror+ -target:${kind} -out:${out} ${A_FLAGS} ${refs} ${sources}
    DEPENDS ${sources} ${ref_files} ${A_DEPENDS}
    COMMENT "Compiling managed assembly ${A_OUTPUT}"
    VERBATIM)
  add_custom_target(${A_NAME} ALL DEPENDS ${out})
  set_property(TARGET ${A_NAME} PROPERTY CORVA_ASSEMBLY_PATH ${out})
endfunction()


# The engine assembly managed tests and the application's test scripts compile against and run on,
# by target; its file is the target's CORVA_ASSEMBLY_PATH, reached through a generator expression
# so that folders added before the assembly's own can use it.
set(CORVA_MANAGED_ENGINE_TARGET CorvaEngine)
set(CORVA_MANAGED_ENGINE_DLL $<TARGET_PROPERTY:${CORVA_MANAGED_ENGINE_TARGET},CORVA_ASSEMBLY_PATH>)
# Internal calls the engine assembly declares that no registration provides yet, with their owners.
set(CORVA_PENDING_INTERNAL_CALLS ${CMAKE_SOURCE_DIR}/Managed/CorvaEngine/PendingInternalCalls.txt)

# corva_add_managed_test_assembly(NAME target OUTPUT file.dll SOURCES ... [REFERENCES ...])
# A C# test assembly, compiled against the engine assembly and the managed test runner.
function(corva_add_managed_test_assembly)
  cmake_parse_arguments(A "" "NAME;OUTPUT" "SOURCES;REFERENCES" ${ARGN})
  set(runner $<TARGET_PROPERTY:CorvaTestRunner,CORVA_ASSEMBLY_PATH>)
  corva_add_csharp_assembly(NAME ${A_NAME} OUTPUT ${A_OUTPUT} FLAGS -debug SOURCES ${A_SOURCES}
    REFERENCES ${CORVA_MANAGED_ENGINE_DLL} ${runner} ${A_REFERENCES}
    DEPENDS ${CORVA_MANAGED_ENGINE_TARGET} ${CORVA_MANAGED_ENGINE_DLL} CorvaTestRunner ${runner})
endfunction()

# corva_add_managed_test(NAME test ASSEMBLY target [GL] [FILTER text] [PENDING file] [TIMEOUT seconds]
#                        [SCRIPTS target...])
# Runs a C# test assembly's tests inside the engine with managed-test-host, one runtime per
# process; GL opens the headless GL device; PENDING replaces the engine assembly's pending list;
# SCRIPTS are the script assemblies (targets) the test assembly was compiled against, loaded first.
function(corva_add_managed_test)
  cmake_parse_arguments(M "GL" "NAME;ASSEMBLY;FILTER;PENDING;TIMEOUT" "SCRIPTS" ${ARGN})
  set(options)
  if(M_GL)
    list(APPEND options --gl)
  endif()
  if(M_PENDING)
    list(APPEND options --pending ${M_PENDING})
  endif()
  foreach(script IN LISTS M_SCRIPTS)
    list(APPEND options --assembly $<TARGET_PROPERTY:${script},CORVA_ASSEMBLY_PATH>)
  endforeach()
  add_test(NAME ${M_NAME} COMMAND managed-test-host ${options}
    $<TARGET_PROPERTY:${M_ASSEMBLY},CORVA_ASSEMBLY_PATH> ${M_FILTER})
  corva_set_test_environment(${M_NAME})
  if(M_TIMEOUT)
    set_property(TEST ${M_NAME} PROPERTY TIMEOUT ${M_TIMEOUT})
  else()
    set_property(TEST ${M_NAME} PROPERTY TIMEOUT 120)
  endif()
endfunction()
# corva_add_managed_benchmark_script(SCRIPT name ASSEMBLY target [GL] [SCRIPTS file.dll...] [FILTER text]
#                                    [ENVIRONMENT NAME=value...])
# A benchmark assembly built but not a CTest test: writes <name>.sh into the folder's build folder,
# which runs it in managed-test-host in the managed tests' environment (corva_set_test_environment)
# under a scratch folder of its own. GL opens the headless GL device; SCRIPTS are the script
# assemblies loaded first; FILTER picks the benchmarks it runs (without it the script passes on its
# own arguments); ENVIRONMENT adds exports after the common ones (a value may use the shell's own
# expansions, such as keeping a setting the caller made).
function(corva_add_managed_benchmark_script)
  cmake_parse_arguments(B "GL" "SCRIPT;ASSEMBLY;FILTER" "SCRIPTS;ENVIRONMENT" ${ARGN})
  add_dependencies(${B_ASSEMBLY} managed-test-host)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch)
  file(RELATIVE_PATH from ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
  set(options "")
  if(B_GL)
    set(options "--gl ")
  endif()
  foreach(dll IN LISTS B_SCRIPTS)
    string(APPEND options "--assembly \"${dll}\" ")
  endforeach()
  if(B_FILTER)
    set(arguments "${B_FILTER}")
  else()
    set(arguments "\"$@\"")
  endif()
  set(exports "")
  foreach(setting IN LISTS B_ENVIRONMENT)
    string(APPEND exports "export ${setting}\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${B_SCRIPT}.sh
    CONTENT "#!/bin/sh\n\
# Generated by CMake from ${from}.\n\
export EGL_PLATFORM=surfaceless SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy\n\
export MONO_DEBUG=no-gdb-backtrace MONO_CRASH_NOFILE=1 LC_ALL=C.UTF-8\n\
export HOME=${scratch}/home XDG_DATA_HOME=${scratch}/data\n\
export XDG_CACHE_HOME=${scratch}/cache XDG_CONFIG_HOME=${scratch}/config\n\
export CORVA_TEST_SCRATCH=${scratch}\n\
${exports}exec \"$<TARGET_FILE:managed-test-host>\" ${options}\"$<TARGET_PROPERTY:${B_ASSEMBLY},CORVA_ASSEMBLY_PATH>\" ${arguments}\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/CorvaTestRoms.cmake)

# Every executable of the project gets the global allocation operators, which come with
# CorvaCore, whatever else it links: run once at the end of the top-level CMakeLists.txt.
# The property is appended to directly, so that either target_link_libraries signature may
# have been used for the target.
function(corva_link_memory_operators_everywhere dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES CorvaCore)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    corva_link_memory_operators_everywhere(${sub})
  endforeach()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/CorvaFuzz.cmake)
