#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/sim/stripe_encoding.h"

namespace dos {

// A swipe file holds one swipe a line: an empty line gives no clock edge at
// all; "raw:" followed by '0'/'1' characters gives those data bits, one per
// clock edge; any other line is a track text, encoded in `set` as a card
// carries it. A line end of "\r\n" counts as "\n".
// Returns nothing and sets `error` on a bad line, which it names as
// "NAME:LINE: ...", NAME being the file's.
[[nodiscard]] std::optional<std::vector<StripeBits>> parseSwipes(std::string_view text,
                                                                 std::string_view name,
                                                                 const StripeCharacterSet& set,
                                                                 std::string& error);

// The same, each line's track text encoded in the set `setOf` chooses for the line.
using LineCharacterSet = std::function<const StripeCharacterSet&(std::string_view line)>;
[[nodiscard]] std::optional<std::vector<StripeBits>> parseSwipes(std::string_view text,
                                                                 std::string_view name,
                                                                 const LineCharacterSet& setOf,
                                                                 std::string& error);

// Reads and parses a swipe file; `error` names the file.
[[nodiscard]] std::optional<std::vector<StripeBits>> loadSwipes(const std::string& path,
                                                                const StripeCharacterSet& set,
                                                                std::string& error);

// One line of a swipe file, without its line end, as parseSwipes reads it;
// `error` does not name the line.
[[nodiscard]] std::optional<StripeBits> parseSwipeLine(std::string_view line,
                                                       const StripeCharacterSet& set,
                                                       std::string& error);

}  // namespace dos
