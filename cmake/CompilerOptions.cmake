# Warnings are errors everywhere (cmake --compile-no-warning-as-error shows them
# as warnings for a look around). Every target of ours links the warnings
# through the include root.
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)
add_library(formix_warnings INTERFACE)
# GCC 12 finds "potential null pointer dereferences" deep inside the standard
# library's inlined containers and stream iterators that tests use freely
# (vector inserts, reading files whole): false alarms in tests only, which
# formix_test_executable marks FORMIX_TEST. The programs' own code keeps it.
set(null_dereference_checked
  $<OR:$<NOT:$<CXX_COMPILER_ID:GNU>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:FORMIX_TEST>>>>)
target_compile_options(formix_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Woverloaded-virtual
  -Wformat-nonliteral $<${null_dereference_checked}:-Wnull-dereference>)
# GCC 12 at -O3 reports std::string concatenations inlined from the standard
# library as overlapping copies (-Wrestrict): false alarms, not our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(formix_warnings INTERFACE -Wno-restrict)
endif()

# Every header is included by its path from the repository's top folder.
add_library(formix_include_root INTERFACE)
target_include_directories(formix_include_root INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(formix_include_root INTERFACE formix_warnings)

# The simulation must repeat bit for bit, so no contraction of floating-point
# expressions and no host-specific code generation, in every file.
add_compile_options(-ffp-contract=off -fno-fast-math)

if(FORMIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The harnesses of fuzz/ need every library they reach instrumented for
# libFuzzer's coverage, and the standard library's own checks of indices.
if(FORMIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FORMIX_FUZZ needs clang with libFuzzer (scripts/fuzz configures it)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link -D_GLIBCXX_ASSERTIONS)
endif()

# Source paths in messages are relative to the repository, never the build machine's.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Where Qt is used, its lower-case keyword macros (slots, emit...) must not
# reach our code.
add_compile_definitions(QT_NO_KEYWORDS)

# The web build: memory copies and fills as WebAssembly's own instructions
# (every browser of the last years has them); pictures are mostly copies.
if(FORMIX_WEB)
  add_compile_options(-mbulk-memory)
  add_link_options(-mbulk-memory)
endif()
