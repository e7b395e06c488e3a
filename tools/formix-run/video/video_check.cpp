/*
 * Checks a finished video from two sides: what FFmpeg's messages say about writes, and what the
 * file itself holds. The file check goes from cheap to dear, comparing the size on disk before
 * ffprobe reads the whole video. The ffprobe answer is parsed into optional values, so that a
 * missing figure is told apart from zero. The two public checks do not call each other, so a
 * caller needs both.
 */
#include "tools/formix-run/video/video_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>

#include "tools/formix-run/video/ffmpeg_process.h"

namespace {

// Reading a video through takes a fraction of a second for a minute of it.
constexpr auto probeLimit = std::chrono::seconds(60);

// What ffprobe finds: the video stream's packets, read one by one, and the
// container's duration.
struct Probed {
  std::optional<std::uint64_t> packets;
  std::optional<double> duration;
};

// Takes "key=value" lines in any order and ignores the rest.
Probed probedFrom(const std::string& text) {
  Probed probed;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::istringstream value(line.substr(equals + 1));
    const std::string key = line.substr(0, equals);
    if (key == "nb_read_packets") {
      std::uint64_t packets = 0;
      if (value >> packets) probed.packets = packets;
    } else if (key == "duration") {
      double duration = 0;
      // A value that is no number, such as "N/A", leaves the field empty instead of storing 0.
      if (value >> duration) probed.duration = duration;
    }
  }
  return probed;
}

bool probe(const std::string& path, Probed& probed, std::string& error) {
  Answer answer;
  // The "file:" prefix keeps a path with a colon in it from being taken for a protocol. Counting
  // packets makes ffprobe read the stream through rather than rely on a count in the header.
  if (!askProgram({"ffprobe",
                   {"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                    "stream=nb_read_packets:format=duration", "-of", "default=noprint_wrappers=1",
                    "file:" + path},
                   probeLimit,
                   "reading the video back",
                   "read the video"},
                  answer, error))
    return false;
  probed = probedFrom(answer.output);
  // With "-v error" ffprobe prints errors alone, so a single message fails the video even when the
  // exit code is 0.
  if (answer.exit.code != 0 || !answer.firstMessage.empty()) {
    error =
        "ffprobe cannot read it" + (answer.firstMessage.empty() ? "" : ": " + answer.firstMessage);
    return false;
  }
  return true;
}

}  // namespace

std::string failedWriteIn(const std::string& messages) {
  // The system's reasons, said as they are, and FFmpeg's words for a write
  // that failed for another, said with the line.
  static constexpr std::array<std::string_view, 4> reasons{
      "No space left on device", "Disk quota exceeded", "File too large", "Input/output error"};
  static constexpr std::array<std::string_view, 5> failedWrites{
      "Error writing trailer", "Error closing file", "Could not write header",
      "av_interleaved_write_frame()", "Error submitting"};
  // The system's reasons go first, over all the messages: "Error writing trailer: Disk quota
  // exceeded" gives just "Disk quota exceeded", whichever line it stands on.
  for (const std::string_view reason : reasons)
    if (messages.find(reason) != std::string::npos) return std::string(reason);
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);)
    for (const std::string_view failure : failedWrites)
      if (line.find(failure) != std::string::npos) return firstFfmpegMessage(line);
  return {};
}

bool videoIsWhole(const std::string& path, std::uint64_t reportedSize, const VideoPromise& promise,
                  std::string& error) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    error = "the encoder's file is gone";
    return false;
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // A difference either way fails, a longer file as well as a shorter one.
  if (size != reportedSize) {
    error = "the file holds " + std::to_string(size) + " bytes of the " +
            std::to_string(reportedSize) + " ffmpeg wrote";
    return false;
  }
  Probed probed;
  if (!probe(path, probed, error)) return false;
  // An empty count is unequal to every number, so a file without a counted video stream fails here
  // and is reported as holding "no" frames.
  if (probed.packets != promise.frames) {
    error = "it holds " + (probed.packets ? std::to_string(*probed.packets) : "no") + " of the " +
            std::to_string(promise.frames) + " frames sent";
    return false;
  }
  // A GIF's last frame may keep its decoder's default delay, a tenth of a second.
  const double promised = static_cast<double>(promise.frames) / promise.fps;
  // The slack is a tenth of a second plus two frames: 50 frames at 25 a second promise 2 s, and
  // 1.82 to 2.18 s pass. A container that states no duration is not failed for it.
  if (probed.duration && std::fabs(*probed.duration - promised) > 0.1 + 2.0 / promise.fps) {
    error = "it lasts " + std::to_string(*probed.duration) + " s, not the " +
            std::to_string(promised) + " s of its frames";
    return false;
  }
  return true;
}
