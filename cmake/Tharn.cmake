# Each source folder is one library made of every .cpp in it, so adding a
# file never means touching a CMakeLists.txt shared with other work.
function(tharn_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${THARN_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per source folder: tests/<folder>/*_test.cpp.
function(tharn_tests name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/test_environment.cpp)
  target_compile_definitions(${name} PRIVATE THARN_TEST_BUILD_DIR="${CMAKE_BINARY_DIR}"
                                             THARN_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE ${THARN_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  tharn_test_framework_header(${name})
  tharn_test_batches(${name})
  # A test file is mostly the framework's expansions around calls into the
  # game's libraries, which keep the build's optimisation: optimised less,
  # it compiles in half the time and runs as fast. (-O0 where the build
  # optimises only to -O1, for the sanitizers.)
  target_compile_options(${name} PRIVATE $<IF:$<CONFIG:Debug>,-O0,-O1>)
  tharn_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Every test program's tests, each in a process of its own for ctest; the
# program is also listed in test_programs.txt (with the folder ctest runs its
# tests in) for ./run-tests to run it whole, where a test that leaves state
# behind for the next one shows. The whole run has only the folder to go by.
function(tharn_discover_tests name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "PROPERTIES" ${ARGN})
  if("ENVIRONMENT" IN_LIST ARG_PROPERTIES)
    message(FATAL_ERROR "${name}: a program run whole gets no test's environment; set it in tests/test_environment.cpp")
  endif()
  gtest_discover_tests(${name} ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set_property(GLOBAL APPEND PROPERTY THARN_TEST_PROGRAMS "${ARG_WORKING_DIRECTORY}\t$<TARGET_FILE:${name}>")
endfunction()

# Written once the whole tree is read: one line a program, its folder and
# the program apart by a tab.
function(tharn_write_test_programs)
  get_property(programs GLOBAL PROPERTY THARN_TEST_PROGRAMS)
  list(JOIN programs "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test_programs.txt CONTENT "${lines}\n")
endfunction()

# Clang reads the test framework's header precompiled in a quarter less time
# a test file than it parses it. g++ does not gain: its precompiled header is
# a hundred megabytes loaded whole by every file, slower than the parse when
# the cores build side by side.
function(tharn_test_framework_header target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  endif()
endfunction()

# Test files are compiled a few to a unit: most of a test file's compile
# time is the headers it reads (the test framework, the standard library and
# the rigs), read once for the batch in place of once a file.
function(tharn_test_batches target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A fixture of one test file, in its unnamed namespace, is a base of its
  # tests; g++ takes the batch for a header that gives it to other files.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# A tool of the machine that some tests need is missing, so those tests are
# left out of this build. On a developer's machine that is a note; in CI (the
# environment variable CI set) it is a failed test that names the tool, so a
# broken install cannot end in a green run with fewer tests.
function(tharn_missing_tool name what)
  message(STATUS "Missing ${what}: the tests that need it are left out")
  if(NOT "$ENV{CI}" STREQUAL "")
    add_test(NAME missing_tool_${name} COMMAND sh -c "echo 'missing ${what}: CI runs every test'; exit 1")
  endif()
endfunction()

# A program people run, beside the data folder in the build tree. It takes
# the parts of the C++ library it uses into itself: loading and relocating the
# whole shared one was most of sim's memory and a good part of the game's
# start-up. The sanitizers want the shared one.
function(tharn_program name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE ${THARN_WARNINGS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(NOT THARN_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
