// magcard-decode's reading of sound: the input as a sound file of any format
// libsndfile knows (or, when it is none, a swipe file), and as raw 16-bit
// samples at a rate its first byte chooses, each swipe through the decoder
// and both reports. Reading either ends in swipes or in a one-line error;
// every swipe holds bits only, and every report is whole: a JSON object on
// one line, or a block of lines each of one line's text.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/check.h"
#include "magcard/offline_decoding/swipe_inputs.h"
#include "magcard/offline_decoding/swipe_report.h"
#include "magcard/stripe_signal/swipe_decoder.h"

namespace {

using namespace magcard::decode;

constexpr int mostSwipes = 64;
constexpr int rates[] = {8000, 11025, 44100, 48000, 96000};

// A file in memory holding `bytes`, named through /proc.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view bytes) : fd_(::memfd_create("sound", MFD_CLOEXEC)) {
    FUZZ_CHECK(fd_ >= 0);
    FUZZ_CHECK(::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  [[nodiscard]] std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

 private:
  int fd_;
};

void checkReports(const Swipe& swipe) {
  FUZZ_CHECK(swipe.bits.size() <= magcard::stripe_signal::SwipeDecoder::mostBits ||
             swipe.seconds == std::nullopt);
  for (const auto bit : swipe.bits) FUZZ_CHECK(bit == 0 || bit == 1);
  for (const bool reveal : {false, true}) {
    const SwipeReport json = reportSwipe(swipe, {true, reveal});
    FUZZ_CHECK(json.text.ends_with('\n'));
    FUZZ_CHECK(json.text.find('\n') == json.text.size() - 1);
    const auto object = nlohmann::json::parse(json.text);
    FUZZ_CHECK(object["decoded"] == json.decoded);
    const SwipeReport text = reportSwipe(swipe, {false, reveal});
    FUZZ_CHECK(text.decoded == json.decoded);
    std::string_view lines = text.text;
    FUZZ_CHECK(lines.ends_with('\n'));
    lines.remove_suffix(1);
    for (std::size_t end; !lines.empty();
         lines.remove_prefix(end == lines.npos ? lines.size() : end + 1)) {
      end = lines.find('\n');
      FUZZ_CHECK(fuzz::isOneLine(lines.substr(0, end)));
    }
  }
}

void read(const Input& input) {
  int swipes = 0;
  std::string error;
  const auto count = readInput(
      input,
      [&](Swipe&& swipe) {
        checkReports(swipe);
        return ++swipes < mostSwipes;
      },
      error);
  if (!count) {
    FUZZ_CHECK(fuzz::isOneLine(error));
    return;
  }
  FUZZ_CHECK(*count == swipes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MemoryFile sound(bytes);
  // Channel 1 reads a mono file as it is, and the first channel of any other.
  read({Input::Kind::file, sound.path(), 0, 1});
  if (size > 0) {
    const MemoryFile pcm(bytes.substr(1));
    read({Input::Kind::pcm, pcm.path(), rates[data[0] % std::size(rates)], 0});
  }
  return 0;
}
