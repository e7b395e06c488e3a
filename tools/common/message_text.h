// Text from a command line or a file, as a one-line message shows it: each
// control character (a line end, an escape) as \xNN, so that a message stays
// one line and cannot move the terminal's cursor, as formix-run shows words.
#pragma once

#include <string>
#include <string_view>

[[nodiscard]] std::string messageText(std::string_view text);
