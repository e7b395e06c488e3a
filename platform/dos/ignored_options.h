#pragma once

#include <string_view>
#include <vector>

namespace dos {

// For a program that ignores the words it does not take, as it always has:
// one line on the standard error stream that names those of them that begin
// with "--" (an option mistyped, or one of another program), so that no one
// believes an option was taken that was not. Nothing when there are none.
// --version, which every program answers when it stands alone, is known;
// with `helpExists` so is --help, and the line points to PROGRAM --help.
void noteIgnoredOptions(const char* program, const std::vector<std::string_view>& ignored,
                        bool helpExists);

}  // namespace dos
