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
  // A GIF's delays are in hundredths of a second, and readers take a delay of
  // one hundredth for ten: above 50 frames a second it plays far too slowly.
  int mostFps;
  // The shortest side the codec keeps whole: FFV1 loses pictures 1 pixel wide.
  int leastSide;
  std::vector<std::string_view> encoderArguments;
};

// The encoder's arguments for pictures of `width` x `height`: FFV1 cuts each
// picture into as many slices (16, 4 or 1) as its sides keep whole.
[[nodiscard]] std::vector<std::string> encoderArgumentsFor(const VideoFormat& format, int width,
                                                           int height);

// The format for `path`'s extension (in any case), or null when none has it.
[[nodiscard]] const VideoFormat* videoFormatFor(const std::string& path);

// ".mp4, .webm, .gif or .mkv"
[[nodiscard]] std::string knownVideoExtensions();
