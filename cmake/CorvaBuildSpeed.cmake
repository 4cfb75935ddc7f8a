# Where a clean build's time goes, and what cuts it. Most of it went into test files: each parses
# GoogleTest and the standard headers again, is optimised as hard as the engine, and many
# compiled the same support files once per test binary. So test code is built at -Og (the engine
# code it drives keeps -O2) against one precompiled header, each support file that many test
# binaries share is compiled once, and the engine's libraries share a precompiled header of the
# standard library. -Og compiles test files about as fast as -O0 (a sixth faster than -O1) while
# the tests run as fast as at -O1; at -O0 the whole suite took a quarter longer.

option(CORVA_PCH "Build tests and libraries against precompiled headers" ON)

# -pthread and SDL's flags define _REENTRANT for some files, and a header precompiled without it
# is refused by a file compiled with it: define it everywhere (glibc no longer reads it).
add_compile_definitions(_REENTRANT)

# A precompiled header only helps when it is valid for the file that uses it: GCC then says so
# instead of falling back quietly to parsing the headers again.
if(CORVA_PCH)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
endif()

set(CORVA_TEST_OPTIMIZATION -Og)

# The build links some 600 programs, each against many of the engine's static libraries: on two
# cores the default linker takes three to four times as long over them as mold does. So mold links
# when it is installed and the compiler links a program with it (with the sanitizers' or the
# fuzzer's flags too, as the check runs with the build's own); without it the build links as
# before, and -DCORVA_MOLD=OFF keeps the default linker.
option(CORVA_MOLD "Link with mold when it is installed" ON)
if(CORVA_MOLD)
  find_program(CORVA_MOLD_PROGRAM NAMES ld.mold mold)
  if(CORVA_MOLD_PROGRAM)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=mold CORVA_LINKS_WITH_MOLD)
    if(CORVA_LINKS_WITH_MOLD)
      add_link_options(-fuse-ld=mold)
    endif()
  endif()
endif()

# corva_pch_target(name headers... [OPTIONS ...]): a target that only precompiles the given
# standard or GoogleTest headers for C++ (and next to nothing for C, so that targets with C
# sources may reuse it too). What a file needs beyond it, it still includes itself, so every
# file also builds with CORVA_PCH off (Tools/sanitize/run builds that way).
function(corva_pch_target name)
  cmake_parse_arguments(P "" "" "HEADERS;OPTIONS;LIBS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/CorvaPchAnchor.cpp ${PROJECT_SOURCE_DIR}/cmake/CorvaPchAnchor.c)
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_compile_options(${name} PRIVATE ${P_OPTIONS})
  if(CORVA_PCH)
    set(headers)
    foreach(header IN LISTS P_HEADERS)
      list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:<${header}$<ANGLE-R>>")
    endforeach()
    target_precompile_headers(${name} PRIVATE ${headers} "$<$<COMPILE_LANGUAGE:C>:<stddef.h$<ANGLE-R>>")
  endif()
endfunction()

set(corva_std_headers algorithm array atomic cmath cstdint cstdio cstdlib cstring functional limits map
    memory mutex set string unordered_map utility vector)
corva_pch_target(CorvaTestPch HEADERS gtest/gtest.h ${corva_std_headers} chrono fstream random sstream thread
  OPTIONS ${CORVA_TEST_OPTIMIZATION} LIBS GTest::gtest Threads::Threads)
corva_pch_target(CorvaLibraryPch HEADERS ${corva_std_headers})

# corva_test_code(target): compiles the target as test code (see above).
function(corva_test_code target)
  target_compile_options(${target} PRIVATE ${CORVA_TEST_OPTIMIZATION})
  if(CORVA_PCH)
    target_precompile_headers(${target} REUSE_FROM CorvaTestPch)
  endif()
endfunction()

# corva_usage_closure(target out): the targets whose usage requirements (include folders,
# definitions, options) the target's own files are compiled with: what it links, and what those
# pass on to their users, not what they only link.
function(corva_usage_closure target out)
  set(seen)
  set(todo ${target})
  set(prop LINK_LIBRARIES)
  while(todo)
    list(POP_FRONT todo t)
    get_target_property(libs ${t} ${prop})
    set(prop INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs)
      if(lib MATCHES "^\\$<" OR NOT TARGET ${lib} OR lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      list(APPEND todo ${lib})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# corva_share_test_source(FILE... [PER_GLES_API])
# Support files that many test binaries list among their sources, compiled once as an object
# library instead of once per binary (corva_use_shared_test_sources swaps them in). The library
# links what every binary that lists the file links, so the file sees the include folders and
# definitions it saw before and no binary links anything new. PER_GLES_API makes one copy per GL
# ES version the tests pick with CORVA_TEST_GLES_API (2 when a test does not say).
function(corva_share_test_source)
  cmake_parse_arguments(S "PER_GLES_API" "" "" ${ARGN})
  foreach(file IN LISTS S_UNPARSED_ARGUMENTS)
    set(abs ${PROJECT_SOURCE_DIR}/${file})
    if(NOT EXISTS ${abs})
      message(FATAL_ERROR "corva_share_test_source: no file ${abs}")
    endif()
    string(MAKE_C_IDENTIFIER "${file}" id)
    if(S_PER_GLES_API)
      set_property(GLOBAL PROPERTY CORVA_SHARED_SOURCE_${id} 2 3)
    else()
      set_property(GLOBAL PROPERTY CORVA_SHARED_SOURCE_${id} any)
    endif()
    set_property(GLOBAL APPEND PROPERTY CORVA_SHARED_SOURCES ${id})
    set_property(GLOBAL PROPERTY CORVA_SHARED_SOURCE_FILE_${id} ${abs})
  endforeach()
endfunction()

# Run once after every folder is added: each test binary links the shared object library of
# every shared support file it lists instead of compiling the file itself.
function(corva_use_shared_test_sources)
  get_property(targets GLOBAL PROPERTY CORVA_GTEST_TARGETS)
  # Which binaries list which shared file, in which GL ES flavour.
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(defs ${target} COMPILE_DEFINITIONS)
    set(api 2)
    if(defs MATCHES "CORVA_TEST_GLES_API=3")
      set(api 3)
    endif()
    set(kept)
    set(shared)
    foreach(src IN LISTS sources)
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
      string(MAKE_C_IDENTIFIER "${rel}" id)
      get_property(apis GLOBAL PROPERTY CORVA_SHARED_SOURCE_${id})
      if(apis STREQUAL "any")
        set(flavour any)
      elseif(apis)
        set(flavour ${api})
      else()
        list(APPEND kept ${src})
        continue()
      endif()
      list(APPEND shared CorvaShared_${id}_${flavour})
      set_property(GLOBAL APPEND PROPERTY CORVA_SHARED_USERS_${id}_${flavour} ${target})
    endforeach()
    if(shared)
      set_property(TARGET ${target} PROPERTY SOURCES ${kept})
      set_property(GLOBAL PROPERTY CORVA_SHARED_LINKS_${target} ${shared})
    endif()
  endforeach()
  # One object library per file and flavour, linking what all its users link.
  get_property(ids GLOBAL PROPERTY CORVA_SHARED_SOURCES)
  foreach(id IN LISTS ids)
    get_property(abs GLOBAL PROPERTY CORVA_SHARED_SOURCE_FILE_${id})
    get_property(apis GLOBAL PROPERTY CORVA_SHARED_SOURCE_${id})
    foreach(flavour IN LISTS apis)
      get_property(users GLOBAL PROPERTY CORVA_SHARED_USERS_${id}_${flavour})
      if(NOT users)
        continue()
      endif()
      set(common)
      set(first TRUE)
      foreach(user IN LISTS users)
        corva_usage_closure(${user} closure)
        if(first)
          set(common ${closure})
          set(first FALSE)
        else()
          set(both)
          foreach(lib IN LISTS common)
            if(lib IN_LIST closure)
              list(APPEND both ${lib})
            endif()
          endforeach()
          set(common ${both})
        endif()
      endforeach()
      set(lib CorvaShared_${id}_${flavour})
      add_library(${lib} OBJECT ${abs})
      target_link_libraries(${lib} PUBLIC ${common})
      if(NOT flavour STREQUAL "any")
        target_compile_definitions(${lib} PRIVATE CORVA_TEST_GLES_API=${flavour})
      endif()
      corva_test_code(${lib})
    endforeach()
  endforeach()
  foreach(target IN LISTS targets)
    get_property(shared GLOBAL PROPERTY CORVA_SHARED_LINKS_${target})
    if(shared)
      set_property(TARGET ${target} APPEND PROPERTY LINK_LIBRARIES ${shared})
    endif()
  endforeach()
endfunction()

# corva_precompile_libraries(dir): every library of the project's own with C++ sources, in the
# folder and below it, is compiled against the shared standard-library header. Run once after
# every folder is added.
function(corva_precompile_libraries dir)
  if(NOT CORVA_PCH)
    return()
  endif()
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|OBJECT)_LIBRARY$" OR target MATCHES "^Corva(Shared_.*|TestPch|LibraryPch)$")
      continue()
    endif()
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(sources ${target} SOURCES)
    if(reused OR NOT sources MATCHES "\\.cpp")
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM CorvaLibraryPch)
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    corva_precompile_libraries(${sub})
  endforeach()
endfunction()

# Sources compiled in batches: each batch is one translation unit that includes a handful of a
# target's files, so the headers they share are parsed and the templates they share instantiated
# once a batch instead of once a file. That is most of a file's time here, and on a machine with
# few cores the build's time is the sum of its steps. A file whose own names clash with another
# file of its target is kept out of the batches with corva_compile_alone. Tools/sanitize/run turns
# the batches off, so that its build still shows that each file includes what it uses.
option(CORVA_BATCH_BUILD "Compile each target's sources in batches" ON)
set(CORVA_BATCH_SIZE 8 CACHE STRING "Most source files one batch holds")
if(CORVA_BATCH_BUILD)
  # A type in an unnamed namespace of a batched file counts, for GCC, as one of an included
  # header's, and each test's class deriving from such a fixture would be warned about.
  add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endif()

# corva_compile_alone(TARGET target FILES file...): files of the target (relative to its folder)
# that are compiled on their own, outside the batches, because a name of theirs at file scope (a
# helper in an unnamed namespace, a static function, a macro) is also used by another file of the
# same target with another meaning.
function(corva_compile_alone)
  cmake_parse_arguments(A "" "TARGET" "FILES" ${ARGN})
  if(NOT TARGET ${A_TARGET})
    message(WARNING "corva_compile_alone: no target ${A_TARGET}")
    return()
  endif()
  get_target_property(dir ${A_TARGET} SOURCE_DIR)
  foreach(file IN LISTS A_FILES)
    get_filename_component(abs ${file} ABSOLUTE BASE_DIR ${dir})
    if(NOT EXISTS ${abs})
      message(WARNING "corva_compile_alone: ${A_TARGET} has no file ${abs}")
    endif()
    set_property(SOURCE ${abs} TARGET_DIRECTORY ${A_TARGET} PROPERTY CORVA_COMPILE_ALONE ON)
  endforeach()
endfunction()

# corva_batch_sources(dir): every library, test program and tool of the project's own, in the
# folder and below it, with more than one C++ file is compiled in batches: a batch is a file of the
# build folder that includes up to CORVA_BATCH_SIZE of the target's files, which the target then
# compiles instead of them. Only a file that one target alone compiles is batched: a file's "not
# compiled by itself" mark belongs to its folder, not to one target, and the linker takes a
# static library's member only for a symbol still missing, so a batch holding a shared file would
# bring a second copy of its definitions. Generated sources stay alone (the scanner and parser
# define macros of their own), as do files with compile settings of their own and those marked by
# corva_compile_alone. A target whose property CORVA_UNBATCHED is set is left as it is. Run once
# after every folder is added.
function(corva_batch_sources dir)
  if(NOT CORVA_BATCH_BUILD)
    return()
  endif()
  corva_batch_candidates(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\.cpp$" AND NOT src MATCHES "^\\$<")
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${source_dir})
        string(MAKE_C_IDENTIFIER "${abs}" id)
        if(DEFINED corva_users_${id})
          set(corva_users_${id} 2)
        else()
          set(corva_users_${id} 1)
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(unbatched ${target} CORVA_UNBATCHED)
    if(unbatched)
      continue()
    endif()
    set(batchable)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\.cpp$" AND NOT src MATCHES "^\\$<")
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${source_dir})
        string(MAKE_C_IDENTIFIER "${abs}" id)
        set(own_settings FALSE)
        foreach(property GENERATED CORVA_COMPILE_ALONE COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
          get_source_file_property(value ${abs} TARGET_DIRECTORY ${target} ${property})
          if(value)
            set(own_settings TRUE)
          endif()
        endforeach()
        if(NOT own_settings AND corva_users_${id} EQUAL 1)
          list(APPEND batchable ${abs})
        endif()
      endif()
    endforeach()
    list(LENGTH batchable count)
    if(count LESS 2)
      continue()
    endif()
    set(batch 0)
    set(content "")
    set(in_batch 0)
    set(batch_files)
    foreach(abs IN LISTS batchable)
      string(APPEND content "#include \"${abs}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL CORVA_BATCH_SIZE)
        corva_write_batch(${target} ${batch} "${content}" file)
        list(APPEND batch_files ${file})
        math(EXPR batch "${batch} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      corva_write_batch(${target} ${batch} "${content}" file)
      list(APPEND batch_files ${file})
    endif()
    set_property(SOURCE ${batchable} TARGET_DIRECTORY ${target} PROPERTY HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batch_files})
  endforeach()
endfunction()

# corva_write_batch(target n content out): the target's batch file n holding the content, written
# only when it changes (so that a configure run rebuilds nothing by itself).
function(corva_write_batch target n content out)
  set(file ${CMAKE_BINARY_DIR}/CorvaBatches/${target}/batch_${n}.cpp)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${file} "${content}")
  endif()
  set(${out} ${file} PARENT_SCOPE)
endfunction()

# corva_batch_candidates(dir out): the targets in the folder and below it that corva_batch_sources
# may batch.
function(corva_batch_candidates dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$"
       AND NOT target MATCHES "^Corva(TestPch|LibraryPch)$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    corva_batch_candidates(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
