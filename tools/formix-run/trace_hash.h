// A 64-bit FNV-1a hash of the trace, line ends included, whether or not the
// trace is printed: two runs with the same hash wrote the same trace.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formix-run/run_observer.h"
#include "formix-run/trace_line.h"

class TraceHash : public RunObserver {
 public:
  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;

  [[nodiscard]] std::uint64_t value() const { return hash_; }
  // Sixteen lower-case hex digits.
  [[nodiscard]] std::string text() const;

 private:
  void add(std::string_view bytes);

  std::uint64_t hash_ = 0xCBF29CE484222325u;  // the FNV offset basis
  TraceLine line_;
};
