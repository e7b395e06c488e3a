#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/audio/sample_source.h"
#include "platform/dos/audio/swipe_decoder.h"

namespace dos::audio {

// Streams `source` through a decoder and hands each swipe to `onSwipe` as it
// is found; `onSwipe` returns false to stop reading. False, with `error`, when
// the source fails to read.
[[nodiscard]] bool decodeSwipes(SampleSource& source,
                                const std::function<bool(DecodedSwipe&&)>& onSwipe,
                                std::string& error);

// The swipes of a recording in a sound file, each as its bits, for a reader
// that plays them one by one. Nothing, with a one-line `error` naming the
// file, when it cannot be read, holds no swipe ("no swipe found") or more than
// `most` of them.
[[nodiscard]] std::optional<std::vector<std::vector<std::uint8_t>>> loadAudioSwipes(
    const std::string& path, std::size_t most, std::string& error);

}  // namespace dos::audio
