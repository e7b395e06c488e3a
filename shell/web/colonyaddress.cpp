#include "shell/web/colonyaddress.h"

#include <array>
#include <cmath>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "tools/formix-run/exact_number.h"

namespace {

// The model's parameters under formix-run's names: a count or a real each.
struct Parameter {
  const char* name;
  std::int16_t* count;
  double* real;
};

const std::array<Parameter, 10> parameters{{
    {"ants", &numberOfAnts, nullptr},
    {"delay", nullptr, &antStartDelay},
    {"good", &numberOfGoodFood, nullptr},
    {"bad", &numberOfBadFood, nullptr},
    {"bad-smell", nullptr, &badFoodSmell},
    {"good-smell", nullptr, &goodFoodSmell},
    {"max-turn", nullptr, &maxDirectionChange},
    {"walk-width", nullptr, &walkWidth},
    {"turn-chance", nullptr, &directionChange},
    {"search", nullptr, &searchIntensity},
}};
constexpr std::string_view seedName = "seed";

std::array<double, parameters.size()> defaults{};

double valueOf(const Parameter& p) { return p.count ? *p.count : *p.real; }

std::string textOf(const Parameter& p) {
  return p.count ? std::to_string(*p.count) : shortestText(*p.real);
}

bool known(std::string_view name) {
  if (name == seedName) return true;
  for (const Parameter& p : parameters)
    if (name == p.name) return true;
  return false;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// As a form sends it: '+' for a blank, %XX for a byte.
std::string decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
               hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// formix-run's messages name the option; the address names the parameter.
std::string withoutDashes(const std::string& message) {
  return message.starts_with("--") ? message.substr(2) : message;
}

}  // namespace

ColonyAddress readColonyAddress(std::string_view query) {
  ColonyAddress address;
  if (query.starts_with('?')) query.remove_prefix(1);
  std::vector<std::string> words{"formix"};
  std::vector<std::string> seen;
  while (!query.empty()) {
    const std::size_t end = query.find('&');
    const std::string_view pair = query.substr(0, end);
    query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
    if (pair.empty()) continue;
    const std::size_t equals = pair.find('=');
    const std::string name = decoded(pair.substr(0, equals));
    const std::string value =
        equals == std::string_view::npos ? "" : decoded(pair.substr(equals + 1));
    if (!known(name)) {
      address.error = "'" + name + "' is not a parameter of the colony (ants, delay, good, bad, " +
                      "bad-smell, good-smell, max-turn, walk-width, turn-chance, search, seed)";
      return address;
    }
    for (const std::string& before : seen)
      if (before == name) {
        address.error = name + ": named twice";
        return address;
      }
    seen.push_back(name);
    if (value.starts_with("--")) {
      address.error = name + ": '" + value + "' is not a value";
      return address;
    }
    words.push_back("--" + name);
    words.push_back(value);
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  ParsedOptions parsed = parseRunOptions(static_cast<int>(argv.size()), argv.data());
  address.error = withoutDashes(parsed.error);
  if (address.error.empty()) address.options = parsed.options;
  return address;
}

void rememberDefaultParameters() {
  for (std::size_t i = 0; i < parameters.size(); ++i) defaults[i] = valueOf(parameters[i]);
}

std::string colonyQuery(std::optional<std::uint64_t> seed) {
  std::string query;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const Parameter& p = parameters[i];
    // Compared bit for bit: -0 is not 0 to the model.
    if (valueOf(p) == defaults[i] && std::signbit(valueOf(p)) == std::signbit(defaults[i]))
      continue;
    query += query.empty() ? '?' : '&';
    query += std::string(p.name) + "=" + textOf(p);
  }
  if (seed)
    query += (query.empty() ? "?" : "&") + std::string(seedName) + "=" + std::to_string(*seed);
  return query;
}
