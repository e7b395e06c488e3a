// How the spread of a measure over replicates is told beside its mean: the
// sample standard deviation, the standard error of the mean, or the half width
// of the mean's 95 % confidence interval (Student's t with n - 1 degrees).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

enum class SpreadKind { sd, se, ci95 };

[[nodiscard]] std::optional<SpreadKind> spreadKindNamed(std::string_view name);
// "sd", "se", "ci95": the option's word and the tables' column suffix.
[[nodiscard]] const char* spreadKindName(SpreadKind kind);
// "standard deviation", "standard error", "95 % confidence interval".
[[nodiscard]] const char* spreadKindWords(SpreadKind kind);

// The spread of `count` values whose sample standard deviation is `sd`.
[[nodiscard]] double spreadOf(SpreadKind kind, double sd, std::size_t count);

// The 0.975 quantile of Student's t distribution with `freedom` >= 1 degrees.
[[nodiscard]] double studentT975(std::size_t freedom);

// The mean of some values and their sample standard deviation, none for a
// single value; in two passes, as exact as doubles allow.
struct MeanAndDeviation {
  double mean;
  std::optional<double> deviation;
};
[[nodiscard]] MeanAndDeviation meanAndDeviation(const std::vector<double>& values);
