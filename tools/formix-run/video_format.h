// The containers and codecs of --video, chosen by the file's extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// How the pictures travel to the encoder.
enum class VideoInput {
  bgr0,  // the window's 32-bit pixels as they are
  pal8,  // one byte per pixel and the picture's own colours, for GIF
};

struct VideoFormat {
  std::string_view extension;  // ".mp4"
  std::string_view muxer;      // FFmpeg's name of the container
  std::string_view encoder;    // FFmpeg's name of the encoder
  std::string_view codec;      // what users call it, for messages
  VideoInput input;
  bool evenSides;  // yuv420p halves the colour planes: odd sides are padded
  std::vector<std::string_view> encoderArguments;
};

// The format for `path`'s extension (in any case), or null when none has it.
[[nodiscard]] const VideoFormat* videoFormatFor(const std::string& path);

// ".mp4, .webm, .gif or .mkv"
[[nodiscard]] std::string knownVideoExtensions();
