#include "tools/formix-run/video/video_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace {

using Arguments = std::vector<std::string_view>;

// Standard-definition colour (BT.601), the matrix FFmpeg converts RGB with,
// written into the stream so that players do not guess another.
Arguments withSdColour(Arguments arguments) {
  for (std::string_view word :
       {"-colorspace", "smpte170m", "-color_primaries", "smpte170m", "-color_trc", "smpte170m"})
    arguments.push_back(word);
  return arguments;
}

const std::array<VideoFormat, 4>& formats() {
  static const std::array<VideoFormat, 4> all{{
      {".mp4", "mp4", "libx264", "H.264", VideoInput::bgr0, true, 240, 1,
       withSdColour(
           {"-pix_fmt", "yuv420p", "-preset", "medium", "-crf", "20", "-movflags", "+faststart"})},
      {".webm", "webm", "libvpx-vp9", "VP9", VideoInput::bgr0, true, 240, 1,
       withSdColour({"-pix_fmt", "yuv420p", "-crf", "28", "-b:v", "0", "-deadline", "good",
                     "-cpu-used", "5", "-row-mt", "1"})},
      {".gif", "gif", "gif", "GIF", VideoInput::pal8, false, 50, 1, {}},
      {".mkv", "matroska", "ffv1", "FFV1", VideoInput::bgr0, false, 240, 2, {"-level", "3"}},
  }};
  return all;
}

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const VideoFormat* videoFormatFor(const std::string& path) {
  const std::string extension = lowerCase(std::filesystem::path(path).extension().string());
  for (const VideoFormat& format : formats())
    if (format.extension == extension) return &format;
  return nullptr;
}

std::vector<std::string> encoderArgumentsFor(const VideoFormat& format, int width, int height) {
  std::vector<std::string> arguments(format.encoderArguments.begin(),
                                     format.encoderArguments.end());
  if (format.encoder == "ffv1") {
    // FFV1 of this FFmpeg keeps a picture whole in 4 x 4 slices from 5 pixels
    // a side, in 2 x 2 from 3, in one from 2; below, not at all (leastSide).
    const int side = std::min(width, height);
    arguments.insert(arguments.end(), {"-slices", side >= 5 ? "16" : side >= 3 ? "4" : "1"});
  }
  return arguments;
}

std::string knownVideoExtensions() {
  std::string list;
  const auto& all = formats();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i > 0) list += i + 1 == all.size() ? " or " : ", ";
    list += all[i].extension;
  }
  return list;
}
