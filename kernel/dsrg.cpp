#include "kernel/dsrg.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "kernel/dspoint.h"
#include "platform/crt/fatal.h"

namespace {
constexpr const char* module = "DSRG";
}  // namespace

std::uint64_t splitMix64(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

double methodOneStart = 0.5;

double methodOneStartFor(std::uint64_t seed) {
  const std::uint64_t k = splitMix64(seed) >> 12;
  return std::ldexp(static_cast<double>(2 * k + 1), -53);
}

DSRandomGenerator::DSRandomGenerator(std::int16_t aMethod) : method(aMethod) { reset(); }

void DSRandomGenerator::reset() {
  switch (method) {
    case 0: state = 12345.0; break;
    case 1: state = methodOneStart; break;
    case 2: ASSERT_AT(0, module, 30);
    case 4: std::srand(static_cast<unsigned>(std::time(nullptr))); break;
    default: ASSERT_AT(0, module, 32);
  }
}

double DSRandomGenerator::next() {
  switch (method) {
    case 0: {
      std::uint32_t s = static_cast<std::uint32_t>(static_cast<std::int32_t>(state)) & 0xFFFFu;
      s = (s * 27181u + 1349u) % 65536u;
      state = static_cast<double>(s);
      return static_cast<double>(s) / 65535.0;
    }
    case 1: {
      const double v = std::pow(state + pi, 5.0);
      state = v - static_cast<double>(static_cast<std::int32_t>(v));
      return state;
    }
    case 2: ASSERT_AT(0, module, 49);
    case 4:
      // Fifteen bits, as the generator this method was made for delivered.
      return static_cast<double>(std::rand() & 0x7FFF) / 32767.0;
    default: ASSERT_AT(0, module, 54);
  }
}

double DSRandomGenerator::uniform(double low, double high) { return low + next() * (high - low); }

bool DSRandomGenerator::chance(double p) { return next() < p; }
