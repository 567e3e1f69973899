# gm_library(NAME [DIRS subdir...] [DEPS target...])
# One static library from the *.cpp files of the calling folder (and of the named subfolders).
# A folder with no sources yet still gives a (empty) static library, so dependants link before it is written.
# Cyclic dependencies between these static libraries are allowed; CMake repeats them on the link line.
function(gm_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(d ${ARG_DIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(x ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// ${name} has no sources yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES LINK_INTERFACE_MULTIPLICITY 3)
endfunction()

# gm_test_suite(NAME LABEL unit|gl|e2e [DEPS target...] [LOCK resource])
# One GoogleTest program from tests/NAME/*.cpp; every test in it carries LABEL.
# gl tests run under the Xvfb display the test command starts; e2e tests take LOCK (a port) one at a time.
function(gm_test_suite name)
  cmake_parse_arguments(ARG "" "LABEL;LOCK" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE
    GM_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GM_RUN_DIR="${GM_RUN_DIR}" GM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # gtest_discover_tests flattens PROPERTIES into one list, so every property here takes exactly one value and
  # ENVIRONMENT stays last (test.sh also caps GLSL at 3.30 for the whole run).
  set(props LABELS ${ARG_LABEL})
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  list(APPEND props ENVIRONMENT "MESA_GL_VERSION_OVERRIDE=3.3")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
