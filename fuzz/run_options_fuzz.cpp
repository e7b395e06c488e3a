// formix-run's option parser: the input is the command line, its words
// separated by zero bytes. It must never crash, and a refused command line is
// told in one line without control characters, whatever the words hold.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "tools/common/run_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words{"formix-run"};
  while (!input.empty()) {
    const auto end = input.find('\0');
    words.emplace_back(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  std::vector<const char*> argv;
  for (const auto& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);

  RunOptions options;
  std::string error;
  if (!parseRunOptions(static_cast<int>(words.size()), argv.data(), options, error))
    FUZZ_CHECK(fuzz::isOneLine(error));
  return 0;
}
