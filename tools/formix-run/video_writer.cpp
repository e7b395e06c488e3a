#include "tools/formix-run/video_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// FFmpeg reads the pixels' bytes as they lie in memory.
static_assert(std::endian::native == std::endian::little, "raw frames are little-endian \"bgr0\"");

VideoFrameSchedule scheduleFor(const VideoOptions& options) {
  return options.every ? VideoFrameSchedule::onTicks(*options.every)
                       : VideoFrameSchedule::onSimulatedTime(options.framesPerSecond(),
                                                             options.simulatedSecondsPerSecond());
}

int even(int side) { return side + side % 2; }

// Frames that wait for the encoder while the run paints the next ones: up to
// 8, in at most 64 MiB (a 4096 x 4096 window leaves room for one).
std::size_t framesWaiting(std::size_t frameBytes) {
  constexpr std::size_t most = 8, room = std::size_t{64} << 20;
  return std::clamp<std::size_t>(room / frameBytes, 1, most);
}

}  // namespace

VideoWriter::VideoWriter(const VideoOptions& options)
    : options_(options), schedule_(scheduleFor(options)), file_(options.file) {}

VideoWriter::~VideoWriter() {
  ffmpeg_.abort();  // first, so that a send the feed is blocked in fails
  feed_.reset();
}

bool VideoWriter::fail(const std::string& why, std::string& error) {
  error = "--video: " + why;
  failed_ = true;
  return false;
}

bool VideoWriter::prepare(std::string& error) {
  format_ = videoFormatFor(options_.file);
  if (!format_)
    return fail("'" + options_.file + "' has an unknown extension: use " + knownVideoExtensions(),
                error);
  std::string why;
  if (!ffmpegHasEncoder(format_->encoder, format_->codec, why)) return fail(why, error);
  std::error_code failure;
  if (std::filesystem::is_directory(options_.file, failure))
    return fail("'" + options_.file + "' is a directory", error);
  // An empty file beside the name, for FFmpeg to fill.
  WholeFile::learnPermissionMask();
  if (!file_.write({}, why))
    return fail("cannot write beside '" + options_.file + "': " + why, error);
  return true;
}

bool VideoWriter::pictureDue(const DispatchedEvent& event, double nextTime) {
  due_ = schedule_.framesAfter(event.number, event.time, nextTime);
  return due_ > 0 && !failed_;
}

bool VideoWriter::startEncoder(int width, int height, std::string& error) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string pixelFormat = format_->input == VideoInput::pal8 ? "pal8" : "bgr0";
  const std::string rate = std::to_string(options_.framesPerSecond());
  // The raw frames come on descriptor 3.
  std::vector<std::string> arguments{
      "-hide_banner", "-nostdin",    "-loglevel", "error",      "-y", "-f", "rawvideo", "-pix_fmt",
      pixelFormat,    "-video_size", size,        "-framerate", rate, "-i", "pipe:3"};
  if (format_->evenSides && (width % 2 != 0 || height % 2 != 0)) {
    // Right and bottom, in the window's white, so the colony keeps its place.
    arguments.insert(arguments.end(),
                     {"-vf", "pad=" + std::to_string(even(width)) + ":" +
                                 std::to_string(even(height)) + ":0:0:color=white"});
  }
  arguments.insert(arguments.end(), {"-c:v", std::string(format_->encoder)});
  for (std::string_view word : format_->encoderArguments) arguments.emplace_back(word);
  // "file:" keeps any name, even one with a colon or a leading dash, a plain file.
  arguments.insert(arguments.end(),
                   {"-f", std::string(format_->muxer), "file:" + file_.temporaryPath()});
  width_ = width;
  height_ = height;
  std::string why;
  if (!ffmpeg_.start(arguments, why)) return fail(why, error);
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  feed_.emplace(ffmpeg_, framesWaiting(format_->input == VideoInput::pal8
                                           ? pixels + PaletteFrame::paletteSize * 4
                                           : pixels * 4));
  return true;
}

std::string VideoWriter::encoderFailure(const std::string& why) const {
  if (ffmpeg_.messages().find("No space left on device") != std::string::npos)
    return "the disk is full: cannot write '" + options_.file + "'";
  return "cannot encode '" + options_.file + "': " + why;
}

bool VideoWriter::sendFrames(const unsigned char* bytes, std::size_t size, std::string& error) {
  if (!feed_->push(bytes, size, due_)) {
    // It stopped reading: it has failed, and says why when it ends.
    static_cast<void>(feed_->close());
    std::string why;
    if (ffmpeg_.finish(why)) why = "ffmpeg ended before the last frame";
    return fail(encoderFailure(why), error);
  }
  written_ += due_;
  return true;
}

bool VideoWriter::takePicture(const gdi::Image& picture, std::string& error) {
  if (!ffmpeg_.running() && !startEncoder(picture.width(), picture.height(), error)) return false;
  if (picture.width() != width_ || picture.height() != height_)
    return fail("the colony window changed its size during the run", error);
  if (format_->input == VideoInput::pal8) {
    if (!palette_.fill(picture, frame_))
      return fail("the picture has more than 256 colours, more than a GIF holds: use .mkv", error);
    return sendFrames(frame_.data(), frame_.size(), error);
  }
  // Rows without gaps, each pixel's bytes blue, green, red, opaque: "bgr0".
  if (const gdi::Pixel* pixels = picture.data())
    return sendFrames(reinterpret_cast<const unsigned char*>(pixels),
                      picture.pixelCount() * sizeof(gdi::Pixel), error);
  // A picture of one colour keeps only one row: repeat it.
  frame_.resize(picture.pixelCount() * sizeof(gdi::Pixel));
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(frame_.data() + picture.bytesPerLine() * static_cast<std::size_t>(y),
                picture.row(y), picture.bytesPerLine());
  return sendFrames(frame_.data(), frame_.size(), error);
}

bool VideoWriter::runEnded(std::string& error) {
  if (failed_) return true;  // said already
  if (!ffmpeg_.running())
    return fail("the run gave no frame, so there is no video to write", error);
  const bool sent = feed_->close();
  std::string why;
  if (!ffmpeg_.finish(why) || !sent)
    return fail(encoderFailure(why.empty() ? "ffmpeg ended before the last frame" : why), error);
  if (!file_.commit(why))
    return fail("cannot put the finished video at '" + options_.file + "': " + why, error);
  return true;
}
