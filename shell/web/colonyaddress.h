// A colony as a link: the parameters of the model and a seed in the
// address's query, named as formix-run's options are (?ants=30&seed=5), read
// by formix-run's own parser and written from the model's values as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/common/run_options.h"

// "ants=30&seed=5" (a leading '?' allowed), each name once at most, into
// `options`: what the query sets. False with the reason when it is not
// understood whole, and `options` stays as it was.
[[nodiscard]] bool readColonyAddress(std::string_view query, RunOptions& options,
                                     std::string& error);

// The model's parameters as they are now, before any address is applied:
// what a query need not name.
void rememberDefaultParameters();

// "?ants=30&seed=5": the parameters that differ from the defaults now, in the
// order of formix-run's options, then the seed when there is one; "" for none.
[[nodiscard]] std::string colonyQuery(std::optional<std::uint64_t> seed);
