#include "tools/common/option_takers.h"

#include <string_view>
#include <utility>

namespace tool_options {

command_line::Option valued(const std::string& name, std::string valueName, std::string help,
                            Taker take) {
  return command_line::valued(name, std::move(valueName), std::move(help),
                              [take = std::move(take)](std::string_view value, std::string& error) {
                                return take(std::string(value), error);
                              });
}

}  // namespace tool_options
