/*
 * Pulls blocks from a source, pushes them through a decoder and passes the swipes on until the
 * source ends, the receiver declines or a stop is asked for. Collecting a whole file is built on
 * the same loop, with a receiver that declines once its limit is passed.
 */
#include "magcard/stripe_signal/swipe_reading.h"

#include "magcard/stripe_signal/sound_file.h"

namespace magcard::stripe_signal {

namespace {
constexpr std::size_t blockLength = 4096;
}

bool decodeSwipes(SampleSource& source, const std::function<bool(DecodedSwipe&&)>& onSwipe,
                  std::string& error, dos::StopQuery stop) {
  bool goOn = true;
  SwipeDecoder decoder(source.sampleRate(), [&](DecodedSwipe&& swipe) {
    // One block can complete several swipes, so those after a refusal are dropped here before the
    // loop sees the flag.
    if (goOn) goOn = onSwipe(std::move(swipe));
  });
  std::vector<float> block;
  const auto stopped = [stop] { return stop != nullptr && stop(); };
  while (goOn && !stopped()) {
    // A read that a stop signal cut short is the end, not a failure.
    if (!source.read(block, blockLength, error) && !stopped()) return false;
    if (block.empty()) break;
    decoder.feed(block);
  }
  // A refusal skips this step, since the swipe still open would have no taker.
  if (goOn) decoder.finish();
  return true;
}

std::optional<std::vector<std::vector<std::uint8_t>>> loadAudioSwipes(const std::string& path,
                                                                      std::size_t most,
                                                                      std::string& error) {
  const auto file = SoundFile::open(path, error);
  if (!file) return std::nullopt;
  std::vector<std::vector<std::uint8_t>> swipes;
  bool tooMany = false;
  const bool read = decodeSwipes(
      *file,
      [&](DecodedSwipe&& swipe) {
        // The limit is tested before storing: with a limit of 2, a second swipe is kept and a
        // third stops the reading, so exactly 2 is no error.
        tooMany = swipes.size() == most;
        if (!tooMany) swipes.push_back(std::move(swipe.bits));
        return !tooMany;
      },
      error);
  if (!read) return std::nullopt;
  if (tooMany) {
    error = path + ": more than " + std::to_string(most) + " swipes";
    return std::nullopt;
  }
  if (swipes.empty()) {
    error = path + ": no swipe found";
    return std::nullopt;
  }
  return swipes;
}

}  // namespace magcard::stripe_signal
