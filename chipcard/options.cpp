#include "chipcard/options.h"

#include <charconv>
#include <string_view>

#include "platform/dos/option_words.h"

namespace chipcard {

namespace {

bool readCount(std::optional<std::string_view> count, int& reads) {
  if (!count) return false;
  const auto [end, fault] = std::from_chars(count->data(), count->data() + count->size(), reads);
  return fault == std::errc() && end == count->data() + count->size() && reads >= 1 &&
         reads <= mostReads;
}

}  // namespace

Options parseOptions(int argc, const char* const* argv) {
  Options options;
  dos::OptionWords words(argc, argv);
  while (const auto word = words.next()) {
    if (word->name == "--json" && !word->attached) {
      options.json = true;
    } else if (word->name == "--reads") {
      if (!readCount(words.value(*word), options.reads)) {
        options.error =
            "--reads takes a number of read-outs from 1 to " + std::to_string(mostReads);
        return options;
      }
      options.readsGiven = true;
    } else {
      options.ignored.push_back(word->text);
    }
  }
  return options;
}

}  // namespace chipcard
