// A whole magcard session through the simulated reader. The input is a flags
// byte (bit 0: the word c7, bit 1: lh), the keys up to the first zero byte,
// and the swipe file after it. The session must end, and the recording must
// hold each capture's swipe as played (up to the 3000 samples kept), one line
// per swipe prompt, and nothing once the swipes have run out.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "magcard/capture.h"
#include "magcard/configuration.h"
#include "magcard/dialogue.h"
#include "magcard/reader_device.h"
#include "magcard/recording.h"
#include "platform/dos/console.h"
#include "platform/dos/sim/sim_stripe_reader.h"
#include "platform/dos/sim/swipe_file.h"

namespace {

// The recording: a file in memory, which MAGCARD_SAVE names through /proc.
int recording = -1;

// A file in memory holding `keys`, read from its start.
int keyboardWith(std::string_view keys) {
  const int fd = ::memfd_create("keys", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(::write(fd, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size()));
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
  return fd;
}

std::string recorded() {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(recording, buffer, sizeof buffer, at);
    FUZZ_CHECK(got >= 0);
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

std::size_t count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// What the recording must hold after `captures` captures of these swipes.
std::string expectedRecording(const std::vector<dos::StripeBits>& swipes, std::size_t captures) {
  std::string text;
  for (std::size_t i = 0; i < captures; ++i) {
    text += "raw:";
    if (i < swipes.size()) {
      const auto& bits = swipes[i];
      for (std::size_t b = 0; b < bits.size() && b < magcard::captureCapacity; ++b)
        text += static_cast<char>('0' + bits[b]);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  recording = ::memfd_create("recording", MFD_CLOEXEC);
  FUZZ_CHECK(recording >= 0);
  ::setenv("MAGCARD_SAVE", ("/proc/self/fd/" + std::to_string(recording)).c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto keysEnd = input.find('\0');
  if (keysEnd == std::string_view::npos) return 0;

  std::vector<const char*> words{"magcard"};
  if (data[0] & 1) words.push_back("c7");
  if (data[0] & 2) words.push_back("lh");
  magcard::configure(static_cast<int>(words.size()), words.data());
  std::string error;
  auto swipes = dos::parseSwipes(input.substr(keysEnd + 1), "swipes",
                                 magcard::configuredCharacterSet(), error);
  if (!swipes) return 0;  // the parser's own harness looks at the errors

  FUZZ_CHECK(::ftruncate(recording, 0) == 0);
  dos::SimStripeReader reader(*swipes, magcard::dataPort);
  dos::usePortDevice(&reader);
  dos::setKeyboardGate(&reader);
  const int keyboard = keyboardWith(input.substr(0, keysEnd));
  dos::redirectInput(keyboard);
  char* screen = nullptr;
  std::size_t screenSize = 0;
  std::FILE* output = ::open_memstream(&screen, &screenSize);
  dos::redirectOutput(output);

  FUZZ_CHECK(magcard::startRecording(error));
  magcard::runDialogue();
  FUZZ_CHECK(dos::flushOutput(error));
  FUZZ_CHECK(magcard::stopRecording(error));

  dos::redirectOutput(stdout);
  dos::redirectInput(STDIN_FILENO);
  dos::setKeyboardGate(nullptr);
  dos::usePortDevice(nullptr);
  ::close(keyboard);
  std::fclose(output);
  const std::size_t captures = count(std::string_view(screen, screenSize), "Bitte die Magnetkarte");
  std::free(screen);
  FUZZ_CHECK(captures >= 1);
  FUZZ_CHECK(recorded() == expectedRecording(*swipes, captures));
  return 0;
}
