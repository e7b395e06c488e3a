#pragma once

// Whether the tests and the programs they run are built with
// AddressSanitizer, which reserves far more address space than a limit on it
// (ulimit -v, ulimit -d) can leave: tests of running out of memory skip that
// build.
namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool addressSanitizer = true;
#else
inline constexpr bool addressSanitizer = false;
#endif
#else
inline constexpr bool addressSanitizer = false;
#endif

}  // namespace test_support
