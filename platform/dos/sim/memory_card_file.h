#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// The 128 memory bits of a chip card, in the order the card sends them.
using MemoryCardBits = std::array<bool, 128>;

// A card file holds either 128 characters '0'/'1' or 32 hexadecimal digits
// (the most significant bit of each digit first); white space is ignored.
// Returns nothing and sets `error` when the text is neither.
[[nodiscard]] std::optional<MemoryCardBits> parseMemoryCard(std::string_view text,
                                                            std::string& error);

// Reads and parses a card file; `error` names the file.
[[nodiscard]] std::optional<MemoryCardBits> loadMemoryCard(const std::string& path,
                                                           std::string& error);

}  // namespace dos
