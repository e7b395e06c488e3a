#include "formix-run/trace_hash.h"

#include <cstdio>

bool TraceHash::eventDispatched(const DispatchedEvent& event, std::string&) {
  add(line_.format(event.time, event.kind, event.receiver));
  return true;
}

void TraceHash::add(std::string_view bytes) {
  constexpr std::uint64_t prime = 0x100000001B3u;
  for (const char c : bytes) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * prime;
}

std::string TraceHash::text() const {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash_));
  return digits;
}
