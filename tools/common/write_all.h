// Writing every byte to a descriptor, through writes that the system cuts
// short or a signal interrupts, and through a descriptor set non-blocking
// (by whoever shares it), which is waited for until it takes more.
#pragma once

#include <cstddef>
#include <string_view>

// Writes all of `text` to `fd`; false with errno set when a write fails
// (EIO for one that wrote nothing), `done` telling how much went out.
[[nodiscard]] bool writeAll(int fd, std::string_view text, std::size_t& done);
[[nodiscard]] bool writeAll(int fd, std::string_view text);
