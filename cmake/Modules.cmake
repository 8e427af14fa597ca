# Each module is one folder of sources built into one static library, so that a
# module and its tests build on their own.
#
#   quillora_module(NAME <target> DIR <folder> [DEPS <targets>...] [QT])
#
# takes every .cpp under <folder> (not recursing into qt/ subfolders, which are
# their own modules). A module with no sources yet becomes an INTERFACE library.
function(quillora_module)
  cmake_parse_arguments(M "QT" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${M_DIR}/*.cpp")
  if(sources)
    add_library(${M_NAME} STATIC ${sources})
    target_include_directories(${M_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
    if(M_QT)
      set_target_properties(${M_NAME} PROPERTIES AUTOMOC ON)
    endif()
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# One test executable per folder of tests/, linked with the given libraries;
# every GoogleTest case becomes a CTest test.
#   quillora_tests(NAME <target> DIR <folder> DEPS <targets>...)
function(quillora_tests)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${T_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/env/TestEnvironment.cpp)
  target_compile_definitions(${T_NAME} PRIVATE QUILLORA_BUILD_DIR_PATH="${CMAKE_BINARY_DIR}")
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300)
endfunction()
