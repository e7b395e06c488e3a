#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "magcard/stripe_signal/sample_source.h"
#include "magcard/stripe_signal/swipe_decoder.h"
#include "platform/dos/stream_read.h"

namespace magcard::stripe_signal {

// Streams `source` through a decoder and hands each swipe to `onSwipe` as it
// is found; `onSwipe` returns false to stop reading. When `stop` answers true
// between blocks, the swipe in hand is finished and handed on, and reading
// ends. False, with `error`, when the source fails to read.
[[nodiscard]] bool decodeSwipes(SampleSource& source,
                                const std::function<bool(DecodedSwipe&&)>& onSwipe,
                                std::string& error, dos::StopQuery stop = nullptr);

// The swipes of a recording in a sound file, each as its bits, for a reader
// that plays them one by one. Nothing, with a one-line `error` naming the
// file, when it cannot be read, holds no swipe ("no swipe found") or more than
// `most` of them.
[[nodiscard]] std::optional<std::vector<std::vector<std::uint8_t>>> loadAudioSwipes(
    const std::string& path, std::size_t most, std::string& error);

}  // namespace magcard::stripe_signal
