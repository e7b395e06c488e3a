#include "shell/web/colonyaddress.h"

#include <array>
#include <cmath>
#include <vector>

#include "antmodel/model_parameters.h"
#include "tools/common/exact_number.h"

namespace {

constexpr std::string_view seedName = "seed";

std::array<double, modelParameterCount> defaults{};

std::string textOf(const ModelParameter& p) {
  return p.isCount() ? std::to_string(static_cast<int>(p.current())) : shortestText(p.current());
}

bool known(std::string_view name) { return name == seedName || findModelParameter(name); }

// "ants, delay, ..., seed": what an address may name.
std::string knownNames() {
  std::string names;
  for (const ModelParameter& p : modelParameters) names += std::string(p.name) + ", ";
  return names + std::string(seedName);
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

bool readColonyAddress(std::string_view query, RunOptions& options, std::string& error) {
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
      error = "'" + name + "' is not a parameter of the colony (" + knownNames() + ")";
      return false;
    }
    for (const std::string& before : seen)
      if (before == name) {
        error = name + ": named twice";
        return false;
      }
    seen.push_back(name);
    if (value.starts_with("--")) {
      error = name + ": '" + value + "' is not a value";
      return false;
    }
    words.push_back("--" + name);
    words.push_back(value);
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  if (parseRunOptions(static_cast<int>(argv.size()), argv.data(), options, error)) return true;
  error = withoutDashes(error);
  return false;
}

void rememberDefaultParameters() {
  for (std::size_t i = 0; i < modelParameterCount; ++i) defaults[i] = modelParameters[i].current();
}

std::string colonyQuery(std::optional<std::uint64_t> seed) {
  std::string query;
  for (std::size_t i = 0; i < modelParameterCount; ++i) {
    const ModelParameter& p = modelParameters[i];
    // Compared bit for bit: -0 is not 0 to the model.
    if (p.current() == defaults[i] && std::signbit(p.current()) == std::signbit(defaults[i]))
      continue;
    query += query.empty() ? '?' : '&';
    query += std::string(p.name) + "=" + textOf(p);
  }
  if (seed)
    query += (query.empty() ? "?" : "&") + std::string(seedName) + "=" + std::to_string(*seed);
  return query;
}
