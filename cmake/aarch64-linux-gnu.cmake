# Cross-compiling for 64-bit ARM Linux with Debian's cross compiler; the
# libraries come from Debian's arm64 packages (multiarch), found under
# /usr/lib/aarch64-linux-gnu. Programs built so run here under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
