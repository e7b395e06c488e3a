// The program-wide parameters of the colony and its ants, each declared once:
// what the tools' options, help texts, summaries and charts say of it, the
// values it takes, and where its value lives. The order is the model's own:
// the colony's four, then the ants' six.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"

struct ModelParameter {
  const char* name;       // the long option without dashes, and the summary's key
  const char* valueName;  // the value as the usage text names it
  const char* help;       // what the usage text says of it
  const char* label;      // a chart's axis title, without the unit
  const char* unit;       // of its values; empty for counts and chances
  // Where its value lives: a count in 16 bits, or a real.
  std::variant<std::int16_t*, double*> value;
  double low, high;  // the values it takes

  [[nodiscard]] bool isCount() const { return std::holds_alternative<std::int16_t*>(value); }
  // The value in force; a count is exact in a double.
  [[nodiscard]] double current() const {
    return isCount() ? *std::get<std::int16_t*>(value) : *std::get<double*>(value);
  }
  // `to` within [low, high]; a count is whole.
  void set(double to) const {
    if (isCount())
      *std::get<std::int16_t*>(value) = static_cast<std::int16_t>(to);
    else
      *std::get<double*>(value) = to;
  }
};

inline constexpr double countLow = INT16_MIN, countHigh = INT16_MAX;
inline constexpr double realLow = -1e6, realHigh = 1e6;

inline constexpr std::array modelParameters = {
    ModelParameter{"ants", "N", "number of ants", "ants", "", &numberOfAnts, countLow, countHigh},
    ModelParameter{"delay", "S", "simulated seconds between the ants' first steps", "start delay",
                   "simulated s", &antStartDelay, realLow, realHigh},
    ModelParameter{"good", "N", "good food items", "good food items", "", &numberOfGoodFood,
                   countLow, countHigh},
    ModelParameter{"bad", "N", "bad food items", "bad food items", "", &numberOfBadFood, countLow,
                   countHigh},
    ModelParameter{"bad-smell", "R", "smell radius for bad food", "smell radius for bad food", "",
                   &badFoodSmell, realLow, realHigh},
    ModelParameter{"good-smell", "R", "smell radius for good food", "smell radius for good food",
                   "", &goodFoodSmell, realLow, realHigh},
    ModelParameter{"max-turn", "RAD", "largest course deviation of a walk", "largest turn", "rad",
                   &maxDirectionChange, realLow, realHigh},
    ModelParameter{"walk-width", "W", "homing radius and corridor half width", "walk width", "",
                   &walkWidth, realLow, realHigh},
    ModelParameter{"turn-chance", "P", "chance per walk step of a course change",
                   "chance of a turn", "", &directionChange, realLow, realHigh},
    ModelParameter{"search", "P", "chance per search step of a new heading", "search chance", "",
                   &searchIntensity, realLow, realHigh},
};

inline constexpr std::size_t modelParameterCount = modelParameters.size();

// The parameter of that name, or null.
[[nodiscard]] const ModelParameter* findModelParameter(std::string_view name);
