#include "chipcard/options.h"

#include <charconv>
#include <string_view>

namespace chipcard {

Options parseOptions(int argc, const char* const* argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--json") {
      options.json = true;
    } else if (word == "--reads") {
      const std::string_view count = i + 1 < argc ? argv[++i] : "";
      int reads = 0;
      const auto [end, fault] = std::from_chars(count.data(), count.data() + count.size(), reads);
      if (fault != std::errc() || end != count.data() + count.size() || reads < 1 ||
          reads > mostReads) {
        options.error =
            "--reads takes a number of read-outs from 1 to " + std::to_string(mostReads);
        return options;
      }
      options.reads = reads;
      options.readsGiven = true;
    }
  }
  return options;
}

}  // namespace chipcard
