enable_testing()
if(FORMIX_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# A GoogleTest executable of SOURCES linked with LIBS.
function(formix_test_executable name sources libs)
  add_executable(${name} ${sources})
  # The warnings of tests (cmake/CompilerOptions.cmake).
  set_target_properties(${name} PROPERTIES FORMIX_TEST ON)
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock)
endfunction()

# formix_add_test(NAME SOURCES src... LIBS lib...)
# One GoogleTest executable, its cases registered with CTest one by one.
function(formix_add_test name)
  if(NOT FORMIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  formix_test_executable(${name} "${ARG_SOURCES}" "${ARG_LIBS}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# formix_discover_tests_per_value(NAME VARIABLE VAR [SUFFIX text] VALUES value...)
# Registers the cases of the test executable NAME with CTest once per value of
# the environment variable VAR, as NAME.Case@value (@textvalue with SUFFIX): for
# settings a process reads only at its start.
function(formix_discover_tests_per_value name)
  cmake_parse_arguments(ARG "" "VARIABLE;SUFFIX" "VALUES" ${ARGN})
  foreach(value IN LISTS ARG_VALUES)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_SUFFIX "@${ARG_SUFFIX}${value}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "${ARG_VARIABLE}=set:${value}")
  endforeach()
endfunction()

# formix_add_test_per_value(NAME VARIABLE VAR VALUES value... SOURCES src... LIBS lib...)
# Like formix_add_test, each case registered once per value of VAR.
function(formix_add_test_per_value name)
  if(NOT FORMIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "VARIABLE" "VALUES;SOURCES;LIBS" ${ARGN})
  formix_test_executable(${name} "${ARG_SOURCES}" "${ARG_LIBS}")
  formix_discover_tests_per_value(${name} VARIABLE ${ARG_VARIABLE} VALUES ${ARG_VALUES})
endfunction()
