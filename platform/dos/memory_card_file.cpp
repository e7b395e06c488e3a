#include "memory_card_file.h"

#include "platform/dos/character_text.h"
#include "text_file.h"

#include <cctype>

namespace dos {

namespace {

constexpr std::size_t binaryDigits = 128;
constexpr std::size_t hexDigits = 32;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<MemoryCardBits> parseMemoryCard(std::string_view text, std::string& error)
{
    std::string digits;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        if (hexValue(c) < 0) {
            error = describeCharacter(c) + " is neither a binary nor a hexadecimal digit";
            return std::nullopt;
        }
        digits += c;
    }
    MemoryCardBits bits{};
    if (digits.size() == binaryDigits &&
        digits.find_first_not_of("01") == std::string::npos) {
        for (std::size_t i = 0; i < binaryDigits; ++i) bits[i] = digits[i] == '1';
        return bits;
    }
    if (digits.size() == hexDigits) {
        for (std::size_t i = 0; i < hexDigits; ++i)
            for (int b = 0; b < 4; ++b) bits[i * 4 + static_cast<std::size_t>(b)] = (hexValue(digits[i]) >> (3 - b)) & 1;
        return bits;
    }
    if (digits.size() == binaryDigits) {
        error = "128 digits, but not all of them binary ('0' or '1')";
        return std::nullopt;
    }
    error = "expected 128 binary or 32 hexadecimal digits, found " + std::to_string(digits.size()) +
            " digits";
    return std::nullopt;
}

std::optional<MemoryCardBits> loadMemoryCard(const std::string& path, std::string& error)
{
    const auto text = readTextFile(path, error);
    if (!text) return std::nullopt;
    auto bits = parseMemoryCard(*text, error);
    if (!bits) error = "card file " + path + ": " + error;
    return bits;
}

}  // namespace dos
