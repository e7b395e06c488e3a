#include "tools/formix-run/trace_hash.h"

#include <cstdio>

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
  constexpr std::uint64_t prime = 0x100000001B3u;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * prime;
  return hash;
}

std::string hexDigits(std::uint64_t value) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

bool TraceHash::eventDispatched(const DispatchedEvent& event, std::string&) {
  hash_ = fnv1a64(event.trace->of(event), hash_);
  return true;
}
