# vyr_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One test executable per folder's tests; CTest runs it as one test, with the build's bin folder on the
# library path so that dlopen by bare name finds the built libraries.
function(vyr_add_gtest name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "VYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};VYR_BINARY_DIR=${CMAKE_BINARY_DIR};VYR_BIN_DIR=${CMAKE_BINARY_DIR}/bin;${ARG_ENVIRONMENT}"
    TIMEOUT 600)
endfunction()

# vyr_shared_library(<name> <sources...>): a shared library named without the "lib" prefix.
function(vyr_shared_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "")
endfunction()
