// plain-colony: the plain reading of the model as a program, with formix-run's
// options for the model and its trace, for the test that holds the two to the
// same trace.
//
//   plain-colony [--trace] [--events N] [--seed S] [--ants N] [--good N] [--bad N]
//                [--delay R] [--bad-smell R] [--good-smell R] [--max-turn R]
//                [--walk-width R] [--turn-chance R] [--search R]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/plain_colony.h"

int main(int argc, char** argv) {
  PlainParameters parameters;
  std::uint64_t events = 1000;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    if (std::strcmp(name, "--trace") == 0) {
      trace = true;
      continue;
    }
    if (i + 1 == argc) {
      std::fprintf(stderr, "plain-colony: %s: missing value\n", name);
      return 2;
    }
    const char* value = argv[++i];
    const auto count16 = [&] {
      const long n = std::strtol(value, nullptr, 10);
      return static_cast<int>(static_cast<std::int16_t>(n));
    };
    if (std::strcmp(name, "--events") == 0)
      events = std::strtoull(value, nullptr, 10);
    else if (std::strcmp(name, "--seed") == 0)
      parameters.seeded = true, parameters.seed = std::strtoull(value, nullptr, 10);
    else if (std::strcmp(name, "--ants") == 0)
      parameters.ants = count16();
    else if (std::strcmp(name, "--good") == 0)
      parameters.good = count16();
    else if (std::strcmp(name, "--bad") == 0)
      parameters.bad = count16();
    else if (std::strcmp(name, "--delay") == 0)
      parameters.delay = std::strtod(value, nullptr);
    else if (std::strcmp(name, "--bad-smell") == 0)
      parameters.badSmell = std::strtod(value, nullptr);
    else if (std::strcmp(name, "--good-smell") == 0)
      parameters.goodSmell = std::strtod(value, nullptr);
    else if (std::strcmp(name, "--max-turn") == 0)
      parameters.maxTurn = std::strtod(value, nullptr);
    else if (std::strcmp(name, "--walk-width") == 0)
      parameters.walkWidth = std::strtod(value, nullptr);
    else if (std::strcmp(name, "--turn-chance") == 0)
      parameters.turnChance = std::strtod(value, nullptr);
    else if (std::strcmp(name, "--search") == 0)
      parameters.search = std::strtod(value, nullptr);
    else {
      std::fprintf(stderr, "plain-colony: unknown option %s\n", name);
      return 2;
    }
  }
  plainStart(parameters);
  plainDispatch(events, trace ? stdout : nullptr);
  plainEndLines(stdout);
  plainStop();
  return std::fflush(stdout) == 0 ? 0 : 2;
}
