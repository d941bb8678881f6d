# hollin_library(NAME DEPS... [PRIVATE DEPS...] [AREAS DIRS...]): one static library per src/ folder, from
# every .cpp in it and in the sub-folders named after AREAS. The first DEPS are those its headers use;
# those after PRIVATE serve only its sources, so the libraries above do not compile against them.
function(hollin_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PRIVATE;AREAS")
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(area IN LISTS arg_AREAS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  if(sources)
    add_library(hollin_${name} STATIC ${sources})
    target_include_directories(hollin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(hollin_${name} PUBLIC ${arg_UNPARSED_ARGUMENTS} PRIVATE ${arg_PRIVATE})
  else()
    # A folder whose first sources have not landed yet.
    add_library(hollin_${name} INTERFACE)
    target_include_directories(hollin_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(hollin_${name} INTERFACE ${arg_UNPARSED_ARGUMENTS} ${arg_PRIVATE})
  endif()
endfunction()

# hollin_test(FOLDER DEPS... [APART SUBFOLDERS...]): one GoogleTest binary per tests/ folder, registered
# with CTest. The sub-folders named after APART are left out: they are test binaries of their own.
function(hollin_test folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "APART")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  foreach(apart IN LISTS arg_APART)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/${apart}/")
  endforeach()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target ${folder})
  add_executable(test_${target} ${sources})
  target_link_libraries(test_${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(test_${target} PRIVATE
    HOLLIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HOLLIN_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  include(GoogleTest)
  gtest_discover_tests(test_${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
