include(GoogleTest)

# vyr_add_gtest(<name> SOURCES <files...> LIBS <targets...> [ENVIRONMENT <k=v...>] [WORKING_DIRECTORY <dir>])
# One test executable per folder's tests. Each of its test cases is its own CTest test, named
# <name>.<Suite>.<Case>, so `ctest -R` picks one case and a failure names it; `ctest -R <name>`
# runs the whole executable's cases. The cases are listed when CTest runs (not at build time), with
# the build's bin folder on the library path so that dlopen by bare name finds the built libraries.
function(vyr_add_gtest name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(VYR_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/testsupport/src/LsanSuppressions.cpp)
  endif()
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600)
  # The environment is a list, which the discovery's own PROPERTIES would split into separate
  # arguments; a script run after the discovery sets it on every case it found.
  set(environment VYR_SOURCE_DIR=${CMAKE_SOURCE_DIR} VYR_BINARY_DIR=${CMAKE_BINARY_DIR}
                  VYR_BIN_DIR=${CMAKE_BINARY_DIR}/bin ${ARG_ENVIRONMENT})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# vyr_shared_library(<name> <sources...>): a shared library named without the "lib" prefix.
function(vyr_shared_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "")
endfunction()
