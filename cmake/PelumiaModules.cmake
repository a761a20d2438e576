# Every folder of src/ is one library built from all the .cpp files under it, so
# adding a file never needs a CMake edit. Headers are included from src/, as in
# #include "core/ini_file.h".

set(PELUMIA_ENGINE_LIBS "")

function(_pelumia_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# EXCLUDE names subfolders built as targets of their own.
function(pelumia_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(folder ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${name}/${folder}/")
  endforeach()
  _pelumia_library(pelumia_${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  set(PELUMIA_ENGINE_LIBS ${PELUMIA_ENGINE_LIBS} pelumia_${name} PARENT_SCOPE)
endfunction()

function(pelumia_game_module name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources "")
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  _pelumia_library(pelumia_${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# What every test program runs with: the headless backend, and leak checks
# with the suppressions of allocations system libraries keep.
set(PELUMIA_TEST_ENVIRONMENT
    "PELUMIA_BACKEND=headless;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")

# tests/<folder>/*.cpp -> one GoogleTest executable test_<folder>, linked against
# the library of the same name (or the whole game for the game folders).
function(pelumia_tests)
  file(GLOB test_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/*)
  foreach(dir ${test_dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(folder ${dir} NAME)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    if(TARGET pelumia_${folder})
      set(lib pelumia_${folder})
    else()
      set(lib pelumia_game)
    endif()
    add_executable(test_${folder} ${sources})
    target_link_libraries(test_${folder} PRIVATE ${lib} GTest::gtest_main GTest::gmock)
    target_include_directories(test_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    set(fixture "")
    if(folder STREQUAL "demodata")
      # The demo-tree test reads the tree that the end-to-end tests' fixture
      # writes, instead of writing its own (most of a minute in this build).
      set(fixture FIXTURES_REQUIRED e2e_demo_tree)
    endif()
    # Listing the tests of a sanitizer build took 4 s on a loaded machine; the
    # default limit of 5 s failed whole runs.
    gtest_discover_tests(test_${folder}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      TEST_LIST test_${folder}_tests
      PROPERTIES ${fixture})
    # The environment is a list, and discovered tests lose the separators of a
    # list given as one of their properties (only the first variable reached
    # them): a file ctest reads after the discovered tests sets it whole.
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/test_${folder}_environment.cmake)
    file(WRITE ${environment_file}
         "set_tests_properties(\${test_${folder}_tests} PROPERTIES ENVIRONMENT \"${PELUMIA_TEST_ENVIRONMENT}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
    # The program once more, all its tests in one process: a state one test
    # leaves behind (a reset that forgets a field, a fixture that does not put
    # back what it changed) fails a later test here, where each test in its
    # own process passes. Listed before the single tests and marked costly,
    # so that a parallel run starts it early.
    add_test(NAME whole.test_${folder} COMMAND test_${folder} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(whole.test_${folder} PROPERTIES
      ENVIRONMENT "${PELUMIA_TEST_ENVIRONMENT}"
      COST 1000
      TIMEOUT 1200
      ${fixture})
  endforeach()
endfunction()

# fuzz/<name>_fuzz.cpp -> libFuzzer target fuzz_<name>; fuzz/<name>_seeds.cpp, when
# present, is a program that writes the seed corpus into the folder it is given;
# fuzz/seeds/<name>/, when present, holds committed inputs (crashes found by
# long campaigns, kept once mended) that every run starts from as well.
# CTest runs every target for a fixed number of runs with a fixed seed; longer
# campaigns are run by hand with fuzz/campaign.
function(pelumia_fuzz_targets)
  if(NOT (PELUMIA_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    return()
  endif()
  set(PELUMIA_FUZZ_RUNS 20000 CACHE STRING "Runs of each fuzz target under CTest")
  file(GLOB targets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  # Watched only so that a new seed folder is picked up without a manual reconfigure.
  file(GLOB_RECURSE committed_seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/seeds/*)
  foreach(src ${targets})
    get_filename_component(base ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${base})
    add_executable(fuzz_${name} ${src} ${PROJECT_SOURCE_DIR}/fuzz/sanitizer_options.cpp)
    target_link_libraries(fuzz_${name} PRIVATE pelumia_game ${PELUMIA_ENGINE_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/${name})
    set(seeds_src ${PROJECT_SOURCE_DIR}/fuzz/${name}_seeds.cpp)
    if(EXISTS ${seeds_src})
      add_executable(seeds_${name} ${seeds_src})
      target_link_libraries(seeds_${name} PRIVATE pelumia_game ${PELUMIA_ENGINE_LIBS})
      add_test(NAME fuzz.${name}.seeds
               COMMAND ${CMAKE_COMMAND} -E env PELUMIA_BACKEND=headless
                       $<TARGET_FILE:seeds_${name}> ${corpus})
    else()
      add_test(NAME fuzz.${name}.seeds COMMAND ${CMAKE_COMMAND} -E make_directory ${corpus})
    endif()
    set_tests_properties(fuzz.${name}.seeds PROPERTIES FIXTURES_SETUP fuzz_${name}_corpus)
    set(corpora ${corpus})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name})
      list(APPEND corpora ${PROJECT_SOURCE_DIR}/fuzz/seeds/${name})
    endif()
    add_test(NAME fuzz.${name}
             COMMAND fuzz_${name} -runs=${PELUMIA_FUZZ_RUNS} -seed=1 -max_len=65536
                     -rss_limit_mb=2048 ${corpora})
    set_tests_properties(fuzz.${name} PROPERTIES
      FIXTURES_REQUIRED fuzz_${name}_corpus
      ENVIRONMENT "${PELUMIA_TEST_ENVIRONMENT}")
  endforeach()
endfunction()

# tests/e2e/*.sh are run with the game binary, the demo-data writer, a work
# folder and a demo tree written once for all of them (the writer is slow in
# the sanitizer build); a script that changes files works on its own copy.
function(pelumia_end_to_end)
  set(tree ${CMAKE_CURRENT_BINARY_DIR}/e2e/demo_tree)
  add_test(NAME e2e.demo_tree
           COMMAND $<TARGET_FILE:demodata> ${tree})
  set_tests_properties(e2e.demo_tree PROPERTIES FIXTURES_SETUP e2e_demo_tree)
  file(GLOB scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/e2e/*.sh)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME e2e.${name}
             COMMAND bash ${script} $<TARGET_FILE:pelumia> $<TARGET_FILE:demodata>
                     ${CMAKE_CURRENT_BINARY_DIR}/e2e/${name} ${tree})
    set_tests_properties(e2e.${name} PROPERTIES FIXTURES_REQUIRED e2e_demo_tree)
  endforeach()
  # The long run plays two whole games (23,000 frames): 166 s beside the other
  # end-to-end tests on a loaded machine, too near the 300 s that ./test gives
  # every test.
  set_tests_properties(e2e.long_run PROPERTIES TIMEOUT 900)
endfunction()

# bench/*.cpp -> Google Benchmark programs bench_<name>.
function(pelumia_benchmarks)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(bench_${name} ${src})
    target_link_libraries(bench_${name} PRIVATE pelumia_game ${PELUMIA_ENGINE_LIBS} benchmark::benchmark PkgConfig::SDL2)
    # The whole-frame benchmark writes the demo tree with the demodata program.
    target_compile_definitions(bench_${name} PRIVATE PELUMIA_DEMODATA="$<TARGET_FILE:demodata>")
    # A reference loop is timed where its build put it: the sprite floor's
    # loop (one memcpy call per span, 26 bytes) took 10 to 15 % longer in
    # one program run when it crossed a 64-byte line, in every build. Loops
    # of the benchmark programs start on 32-byte boundaries, so a short one
    # never crosses a line and every build times the same placement.
    target_compile_options(bench_${name} PRIVATE -falign-loops=32)
    add_dependencies(bench_${name} demodata)
  endforeach()
endfunction()
