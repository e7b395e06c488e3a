# Warnings are errors everywhere. The simulation must repeat bit for bit, so no
# contraction of floating-point expressions and no host-specific code generation.
add_compile_options(
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror
  -Woverloaded-virtual -Wformat-nonliteral -Wnull-dereference
  -ffp-contract=off -fno-fast-math)

# GCC 12 at -O3 reports std::string concatenations inlined from the standard
# library as overlapping copies (-Wrestrict): false alarms, not our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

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
