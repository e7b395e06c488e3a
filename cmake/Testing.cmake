enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# formix_add_test(NAME SOURCES src... LIBS lib...)
# One GoogleTest executable, its cases registered with CTest one by one.
function(formix_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
