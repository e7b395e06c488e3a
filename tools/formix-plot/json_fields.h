// Reading fields of JSON objects that came from files: a missing field or one
// of another type answers nothing instead of throwing.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

inline const nlohmann::json* fieldOf(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

inline std::optional<double> numberField(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* field = fieldOf(object, key);
  if (!field || !field->is_number()) return std::nullopt;
  return field->get<double>();
}
