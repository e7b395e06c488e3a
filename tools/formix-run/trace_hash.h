// A 64-bit FNV-1a hash of the trace, line ends included, whether or not the
// trace is printed: two runs with the same hash wrote the same trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/formix-run/run_observer.h"
#include "tools/formix-run/trace_line.h"

inline constexpr std::uint64_t fnvOffsetBasis = 0xCBF29CE484222325u;

// The FNV-1a hash of `bytes`, going on from `hash`.
[[nodiscard]] std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = fnvOffsetBasis);

// Sixteen lower-case hex digits.
[[nodiscard]] std::string hexDigits(std::uint64_t value);

class TraceHash : public RunObserver {
 public:
  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;

  [[nodiscard]] std::string text() const { return hexDigits(hash_); }

 private:
  std::uint64_t hash_ = fnvOffsetBasis;
};
