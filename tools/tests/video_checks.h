// What the video tests read back from the videos and frames that runs made.
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/tests/tool_runs.h"

namespace videotest {

namespace fs = std::filesystem;
using test_support::runProgram;
using tooltest::ProgramRun;

// What FFmpeg's own decoder says of a video: nothing when it reads it cleanly.
inline std::string decoderComplaints(const std::string& video) {
  const ProgramRun run = runProgram("ffmpeg", {"-v", "error", "-i", video, "-f", "null", "-"}, {});
  return run.output + run.errors;
}

// The frames of a video decoded by FFmpeg, as 8-bit RGB pictures.
inline std::vector<QImage> decodedFrames(const fs::path& video, int width, int height) {
  const ProgramRun decoded = runProgram(
      "ffmpeg", {"-v", "error", "-i", video.string(), "-f", "rawvideo", "-pix_fmt", "rgb24", "-"},
      {});
  const std::string& bytes = decoded.output;
  const auto lineBytes = static_cast<std::size_t>(width) * 3;
  std::vector<QImage> frames;
  for (std::size_t at = 0; at + lineBytes * static_cast<std::size_t>(height) <= bytes.size();) {
    QImage frame(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y, at += lineBytes)
      std::copy_n(bytes.data() + at, lineBytes, reinterpret_cast<char*>(frame.scanLine(y)));
    frames.push_back(frame);
  }
  return frames;
}

// Frame `number` that --frames wrote into `directory`, as 8-bit RGB.
inline QImage frameFile(const fs::path& directory, std::uint64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(number));
  return QImage(QString::fromStdString((directory / name).string()))
      .convertToFormat(QImage::Format_RGB888);
}

// ffprobe's count of the video stream's packets, one per frame; -1 when it cannot read it.
inline long long packetsIn(const fs::path& video) {
  const ProgramRun probe =
      runProgram("ffprobe",
                 {"-v", "error", "-count_packets", "-select_streams", "v:0", "-show_entries",
                  "stream=nb_read_packets", "-of", "csv=p=0", video.string()},
                 {});
  if (probe.exitCode != 0 || !probe.errors.empty() || probe.output.empty()) return -1;
  return std::stoll(probe.output);
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const fs::path& where) {
  std::vector<std::string> all;
  for (const auto& entry : fs::directory_iterator(where)) all.push_back(entry.path().filename());
  std::sort(all.begin(), all.end());
  return all;
}

// Whether a hidden file in `where` (a video's temporary) holds more than
// `bytes`: the encoder is at work. Files that go while it looks count for nothing.
inline bool hiddenFileHolds(const fs::path& where, std::uintmax_t bytes) {
  std::error_code failure;
  for (const auto& entry : fs::directory_iterator(where, failure)) {
    const std::uintmax_t size = entry.file_size(failure);
    if (!failure && entry.path().filename().string().front() == '.' && size > bytes) return true;
  }
  return false;
}

}  // namespace videotest
