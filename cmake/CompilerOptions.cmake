# Warnings are errors everywhere. The simulation must repeat bit for bit, so no
# contraction of floating-point expressions and no host-specific code generation.
add_compile_options(
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror
  -ffp-contract=off -fno-fast-math)

if(FORMIX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Source paths in messages are relative to the repository, never the build machine's.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
