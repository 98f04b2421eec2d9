# cw_add_module(NAME SOURCES file... [DEPS target...] [PUBLIC_DEPS target...])
# Builds the static library cw_<NAME> from src/<NAME>; headers are included as "<NAME>/File.h".
function(cw_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(cw_${name} STATIC ${ARG_SOURCES})
  target_include_directories(cw_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(cw_${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# cw_add_test(NAME SOURCES file... [DEPS target...] [LABELS label...])
# Builds a GoogleTest executable and registers its cases with CTest.
function(cw_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  # Every test program keeps away from the real HOME and fails when a test writes there.
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/base/HomeGuard.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  set(properties TIMEOUT 120)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(cw_tsan_tests ${name})
  endif()
endfunction()
