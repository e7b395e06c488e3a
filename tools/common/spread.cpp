#include "tools/common/spread.h"

#include <array>
#include <cmath>

std::optional<SpreadKind> spreadKindNamed(std::string_view name) {
  for (const SpreadKind kind : {SpreadKind::sd, SpreadKind::se, SpreadKind::ci95})
    if (name == spreadKindName(kind)) return kind;
  return std::nullopt;
}

const char* spreadKindName(SpreadKind kind) {
  switch (kind) {
    case SpreadKind::se: return "se";
    case SpreadKind::ci95: return "ci95";
    case SpreadKind::sd: break;
  }
  return "sd";
}

const char* spreadKindWords(SpreadKind kind) {
  switch (kind) {
    case SpreadKind::se: return "standard error";
    case SpreadKind::ci95: return "95 % confidence interval";
    case SpreadKind::sd: break;
  }
  return "standard deviation";
}

double spreadOf(SpreadKind kind, double sd, std::size_t count) {
  if (kind == SpreadKind::sd || count == 0) return sd;
  const double se = sd / std::sqrt(static_cast<double>(count));
  return kind == SpreadKind::se || count < 2 ? se : studentT975(count - 1) * se;
}

double studentT975(std::size_t freedom) {
  // Exact to six places for few degrees; beyond, the Cornish-Fisher expansion
  // around the normal quantile is closer than that.
  static constexpr std::array<double, 15> few = {12.706205, 4.302653, 3.182446, 2.776445, 2.570582,
                                                 2.446912,  2.364624, 2.306004, 2.262157, 2.228139,
                                                 2.200985,  2.178813, 2.160369, 2.144787, 2.131450};
  if (freedom >= 1 && freedom <= few.size()) return few[freedom - 1];
  const double z = 1.959963984540054, n = static_cast<double>(freedom);
  const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z, z9 = z7 * z * z;
  return z + (z3 + z) / 4 / n + (5 * z5 + 16 * z3 + 3 * z) / 96 / (n * n) +
         (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / 384 / (n * n * n) +
         (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / 92160 / (n * n * n * n);
}

MeanAndDeviation meanAndDeviation(const std::vector<double>& values) {
  const auto n = static_cast<double>(values.size());
  double sum = 0;
  for (const double v : values) sum += v;
  const double mean = sum / n;
  if (values.size() < 2) return {mean, std::nullopt};
  double squares = 0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  return {mean, std::sqrt(squares / (n - 1))};
}
